// The first worksheet of an .xlsx workbook: the package is read with libzip, its parts with
// expat (a sheet of many rows is mostly XML to get through). Element names are compared without
// their namespace, so that workbooks in the transitional and the strict form both read.
#include "platform/office/SheetInternal.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <expat.h>
#include <zip.h>

#include <charconv>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace office {

using detail::failure;

namespace {

constexpr zip_uint64_t kMaxPartSize = zip_uint64_t(256) * 1024 * 1024;
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// A fault found while reading the package; the reading stops at the first one.
struct Fault {
    SheetError error;
    QString detail;
};

class Package
{
public:
    // Opens the package on `bytes`, which must outlive it.
    static std::optional<Fault> open(const QByteArray &bytes, std::unique_ptr<Package> *out)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
        if (!source) {
            zip_error_fini(&error);
            return Fault{SheetError::Damaged, QStringLiteral("zip")};
        }
        zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!archive) {
            zip_source_free(source);
            const QString text = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            return Fault{SheetError::Damaged, text};
        }
        zip_error_fini(&error);
        out->reset(new Package(archive));
        return std::nullopt;
    }

    ~Package() { zip_discard(m_archive); }

    bool contains(const QString &name) const
    {
        return zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    // The uncompressed bytes of a part; nullopt in `*data` when the package has no such part.
    std::optional<Fault> read(const QString &name, std::optional<QByteArray> *data) const
    {
        data->reset();
        const zip_int64_t index =
            zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
        if (!file) {
            const int code = zip_error_code_zip(zip_get_error(m_archive));
            if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
                return Fault{SheetError::PasswordProtected, {}};
            return Fault{SheetError::Damaged,
                         QString::fromUtf8(zip_strerror(m_archive)) + QStringLiteral(": ") + name};
        }
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                const QString text = QString::fromUtf8(zip_file_strerror(file));
                zip_fclose(file);
                return Fault{SheetError::Damaged, text + QStringLiteral(": ") + name};
            }
            if (n == 0)
                break;
            if (zip_uint64_t(bytes.size()) + zip_uint64_t(n) > kMaxPartSize) {
                zip_fclose(file);
                return Fault{SheetError::Damaged, QStringLiteral("部件太大: ") + name};
            }
            bytes.append(buffer, qsizetype(n));
        }
        zip_fclose(file);
        *data = bytes;
        return std::nullopt;
    }

private:
    explicit Package(zip_t *archive) : m_archive(archive) {}
    zip_t *m_archive;
};

struct Relation {
    QString id;
    QString type;
    QString target; // resolved part name
};

QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// The part name a relationship target names, seen from the folder of its source part.
QString resolveTarget(const QString &folder, const QString &target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    const QString joined = decoded.startsWith(QLatin1Char('/')) ? decoded.mid(1)
                           : folder.isEmpty()                   ? decoded
                                              : folder + QLatin1Char('/') + decoded;
    QStringList parts;
    for (const QString &piece : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("."))
            continue;
        if (piece == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(piece);
    }
    return parts.join(QLatin1Char('/'));
}

QString relationsPartOf(const QString &part)
{
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/'))
           + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

bool typeIs(const QString &type, QLatin1String kind)
{
    return type.endsWith(QLatin1Char('/') + kind);
}

// ---- XML parts ------------------------------------------------------------------------------
// expat with namespace processing gives a namespaced name as "uri" kNamespaceSeparator "local",
// texts and attribute values in UTF-8. Attributes are looked up by their unprefixed name.

constexpr XML_Char kNamespaceSeparator = '\x01';

std::string_view localName(const XML_Char *name)
{
    const char *separator = std::strrchr(name, kNamespaceSeparator);
    return separator ? std::string_view(separator + 1) : std::string_view(name);
}

// The value of the unprefixed attribute `name`; nullptr when the element has none.
const char *attributeOf(const XML_Char **attributes, std::string_view name)
{
    for (const XML_Char **a = attributes; *a; a += 2) {
        if (name == *a)
            return a[1];
    }
    return nullptr;
}

QString attributeText(const XML_Char **attributes, std::string_view name)
{
    const char *value = attributeOf(attributes, name);
    return value ? QString::fromUtf8(value) : QString();
}

bool isEmpty(const char *text)
{
    return !text || !*text;
}

// A whole number as QString::toInt reads it; a text of plain digits is read here, anything
// else goes through QString.
int toInt(const char *text, bool *ok = nullptr)
{
    if (!text)
        text = "";
    int value = 0;
    const char *p = text;
    for (; *p >= '0' && *p <= '9' && p - text < 9; ++p)
        value = value * 10 + (*p - '0');
    if (p != text && !*p) {
        if (ok)
            *ok = true;
        return value;
    }
    return QString::fromUtf8(text).toInt(ok);
}

// One reading of a part: the handler, the parser, and how the reading ended.
template <class Handler>
struct XmlRun {
    Handler &handler;
    XML_Parser parser;
    bool stopped = false;
    std::exception_ptr error; // thrown by the handler; it goes on once expat is out of the way

    void stop()
    {
        stopped = true;
        XML_StopParser(parser, XML_FALSE);
    }
    template <class F>
    void call(F &&f)
    {
        if (stopped)
            return; // expat may report a little more after the stop
        try {
            if (!f())
                stop();
        } catch (...) {
            error = std::current_exception();
            stop();
        }
    }
};

// Reads an XML part through `handler`: start(name, attributes) and end(name) with local names,
// text(characters) for character data, in document order. A start or end returning false stops
// the reading there (the handler keeps why). A fault for XML that is not well formed before that.
template <class Handler>
std::optional<Fault> parseXml(const QByteArray &bytes, const QString &part, Handler &handler)
{
    using Run = XmlRun<Handler>;
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> owner(
        XML_ParserCreateNS(nullptr, kNamespaceSeparator), XML_ParserFree);
    const XML_Parser parser = owner.get();
    if (!parser)
        throw std::bad_alloc();
    Run run{handler, parser};
    XML_SetUserData(parser, &run);
    XML_SetElementHandler(
        parser,
        [](void *data, const XML_Char *name, const XML_Char **attributes) {
            Run &r = *static_cast<Run *>(data);
            r.call([&] { return r.handler.start(localName(name), attributes); });
        },
        [](void *data, const XML_Char *name) {
            Run &r = *static_cast<Run *>(data);
            r.call([&] { return r.handler.end(localName(name)); });
        });
    XML_SetCharacterDataHandler(parser, [](void *data, const XML_Char *text, int length) {
        Run &r = *static_cast<Run *>(data);
        r.call([&] {
            r.handler.text(std::string_view(text, size_t(length)));
            return true;
        });
    });
    const XML_Status status = XML_Parse(parser, bytes.constData(), int(bytes.size()), XML_TRUE);
    std::optional<Fault> fault;
    if (status != XML_STATUS_OK && !run.stopped) {
        fault = Fault{SheetError::Damaged,
                      QStringLiteral("%1: %2 (%3:%4)")
                          .arg(part, QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))))
                          .arg(XML_GetCurrentLineNumber(parser))
                          .arg(XML_GetCurrentColumnNumber(parser))};
    }
    if (run.error)
        std::rethrow_exception(run.error);
    return fault;
}

// A handler that reads no character data.
struct ElementsOnly {
    void text(std::string_view) {}
};

std::optional<Fault> parseRelations(const QByteArray &bytes, const QString &part,
                                    QList<Relation> *relations)
{
    struct Handler : ElementsOnly {
        QString folder;
        QList<Relation> *relations;
        bool start(std::string_view name, const XML_Char **attributes)
        {
            if (name != "Relationship")
                return true;
            const char *mode = attributeOf(attributes, "TargetMode");
            if (mode && std::string_view(mode) == "External")
                return true;
            relations->append({attributeText(attributes, "Id"), attributeText(attributes, "Type"),
                               resolveTarget(folder, attributeText(attributes, "Target"))});
            return true;
        }
        bool end(std::string_view) { return true; }
    } handler;
    handler.folder = folderOf(folderOf(part)); // "xl/_rels/x.rels" speaks for "xl"
    handler.relations = relations;
    return parseXml(bytes, part, handler);
}

// The relationship id of a sheet entry: the attribute "id" in a namespace (the relationships').
QString relationIdOf(const XML_Char **attributes)
{
    for (const XML_Char **a = attributes; *a; a += 2) {
        if (std::strchr(*a, kNamespaceSeparator) && localName(*a) == "id")
            return QString::fromUtf8(a[1]);
    }
    return {};
}

struct Workbook {
    bool isWorkbook = false;
    bool date1904 = false;
    QList<QPair<QString, QString>> sheets; // name, relationship id, in workbook order
};

std::optional<Fault> parseWorkbook(const QByteArray &bytes, const QString &part, Workbook *book)
{
    struct Handler : ElementsOnly {
        Workbook *book;
        bool root = true;
        bool start(std::string_view name, const XML_Char **attributes)
        {
            if (root) {
                book->isWorkbook = name == "workbook";
                root = false;
                if (!book->isWorkbook)
                    return false; // some other document: nothing more to read
            }
            if (name == "workbookPr") {
                const char *value = attributeOf(attributes, "date1904");
                book->date1904 = value && (std::string_view(value) == "1" || std::string_view(value) == "true");
            } else if (name == "sheet") {
                book->sheets.append({attributeText(attributes, "name"), relationIdOf(attributes)});
            }
            return true;
        }
        bool end(std::string_view) { return true; }
    } handler;
    handler.book = book;
    return parseXml(bytes, part, handler);
}

// Texts in the package escape characters XML cannot hold as "_xHHHH_".
QString unescapeText(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// The text of a string item (<si> or <is>): its <t> pieces, plain or in rich-text runs (a <t>
// with all the text inside it), without the phonetic guides (<rPh>) that East Asian workbooks
// add. It is given the events from the item's own start to its end.
class StringItem
{
public:
    bool active() const { return m_depth > 0; }
    void begin()
    {
        m_depth = 1;
        m_phoneticDepth = m_textDepth = 0;
        m_text.clear();
    }
    void start(std::string_view name)
    {
        ++m_depth;
        if (m_textDepth || m_phoneticDepth)
            return;
        if (name == "rPh")
            m_phoneticDepth = m_depth;
        else if (name == "t")
            m_textDepth = m_depth;
    }
    // True at the item's own end.
    bool end()
    {
        if (m_depth == m_textDepth)
            m_textDepth = 0;
        else if (m_depth == m_phoneticDepth)
            m_phoneticDepth = 0;
        return --m_depth == 0;
    }
    void text(std::string_view characters)
    {
        if (m_textDepth)
            m_text.append(characters);
    }
    QString result() const { return unescapeText(QString::fromUtf8(m_text.data(), qsizetype(m_text.size()))); }

private:
    int m_depth = 0; // the item's own element is 1; 0 outside an item
    int m_phoneticDepth = 0;
    int m_textDepth = 0;
    std::string m_text;
};

std::optional<Fault> parseSharedStrings(const QByteArray &bytes, const QString &part,
                                        QStringList *strings)
{
    struct Handler {
        QStringList *strings;
        StringItem item;
        bool start(std::string_view name, const XML_Char **)
        {
            if (item.active())
                item.start(name);
            else if (name == "si")
                item.begin();
            return true;
        }
        bool end(std::string_view)
        {
            if (item.active() && item.end())
                strings->append(item.result());
            return true;
        }
        void text(std::string_view characters) { item.text(characters); }
    } handler{strings, {}};
    return parseXml(bytes, part, handler);
}

enum class NumberKind { Plain, Date, Time };

// Built-in number formats that show dates or times, the East Asian ones included.
NumberKind builtInKind(int id)
{
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36
        || (id >= 50 && id <= 58))
        return NumberKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return NumberKind::Time;
    return NumberKind::Plain;
}

// Whether a format code shows a date, a time or a plain number: looks at the date and time
// letters of its first section, outside quoted texts, escapes and bracketed parts (colours,
// conditions, locales), but counting elapsed-time brackets such as [h].
NumberKind formatKind(const QString &code)
{
    bool date = false, time = false, month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype end = code.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                break;
            i = end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            static const QRegularExpression elapsed(QStringLiteral("^(h+|m+|s+)$"));
            if (elapsed.match(inside).hasMatch())
                time = true;
            i = end;
        } else if (c == QLatin1Char(';')) {
            break;
        } else {
            switch (c.toLower().unicode()) {
            case 'y': case 'd': date = true; break;
            case 'h': case 's': time = true; break;
            case 'm': month = true; break;
            default: break;
            }
        }
    }
    if (date || (month && !time))
        return NumberKind::Date;
    return time ? NumberKind::Time : NumberKind::Plain;
}

std::optional<Fault> parseStyles(const QByteArray &bytes, const QString &part,
                                 QList<NumberKind> *cellKinds)
{
    // Number formats and cell formats of their own lists only: the differential formats of
    // conditional formatting (<dxfs>) hold numFmt and xf elements too.
    struct Handler : ElementsOnly {
        QHash<int, QString> customFormats;
        QList<int> cellFormatIds;
        bool inNumberFormats = false;
        bool inCellFormats = false;
        bool start(std::string_view name, const XML_Char **attributes)
        {
            if (name == "numFmts") {
                inNumberFormats = true;
            } else if (inNumberFormats && name == "numFmt") {
                customFormats.insert(toInt(attributeOf(attributes, "numFmtId")),
                                     attributeText(attributes, "formatCode"));
            } else if (name == "cellXfs") {
                inCellFormats = true;
            } else if (inCellFormats && name == "xf") {
                cellFormatIds.append(toInt(attributeOf(attributes, "numFmtId")));
            }
            return true;
        }
        bool end(std::string_view name)
        {
            if (name == "cellXfs")
                inCellFormats = false;
            else if (name == "numFmts")
                inNumberFormats = false;
            return true;
        }
    } handler;
    if (auto fault = parseXml(bytes, part, handler))
        return fault;
    for (int id : handler.cellFormatIds) {
        const auto custom = handler.customFormats.constFind(id);
        cellKinds->append(custom != handler.customFormats.constEnd() ? formatKind(*custom)
                                                                     : builtInKind(id));
    }
    return std::nullopt;
}

// "B12" -> row 11, column 1; false for a reference outside the sheet's limits.
bool parseCellReference(const char *ref, int *row, int *column)
{
    const char *p = ref;
    int col = 0;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        col = col * 26 + ((*p & ~0x20) - 'A' + 1);
        if (col > kMaxColumns)
            return false;
    }
    if (p == ref || !*p)
        return false;
    bool ok = false;
    const int r = toInt(p, &ok);
    if (!ok || r < 1 || r > kMaxRows)
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

struct SheetContext {
    const QStringList &sharedStrings;
    const QList<NumberKind> &cellKinds;
    bool date1904;
};

QString isoDateText(const QString &value)
{
    const QDateTime stamp = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (stamp.isValid()) {
        const QString date = stamp.date().toString(QStringLiteral("yyyy-MM-dd"));
        return stamp.time() == QTime(0, 0) ? date
                                           : date + stamp.time().toString(QStringLiteral(" HH:mm:ss"));
    }
    const QDate date = QDate::fromString(value, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : value;
}

// What a cell element holds: its type and style, the text of its <v>, its inline string.
struct CellContent {
    std::string type;
    int style = 0;
    std::string value;
    QString inlineText;
    bool hasInline = false;
};

// The text of a number cell by its style: a date, a time or the number in the general form.
std::optional<Fault> numberCellText(double number, int style, const SheetContext &context, QString *text)
{
    const NumberKind kind = style >= 0 && style < context.cellKinds.size() ? context.cellKinds.at(style)
                                                                           : NumberKind::Plain;
    if (kind != NumberKind::Plain)
        *text = serialDateText(number, context.date1904, kind == NumberKind::Time);
    if (kind == NumberKind::Plain || text->isEmpty())
        *text = detail::numberText(number);
    return std::nullopt;
}

// The same for the value as written; a value that is no number is the text.
std::optional<Fault> numberCellText(const QString &value, int style, const SheetContext &context, QString *text)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok) {
        *text = value;
        return std::nullopt;
    }
    return numberCellText(number, style, context, text);
}

// A value written as plain decimal digits ("-12.5", no exponent, no spaces) read here: the
// C++ library and QString read such a text to the same nearest double.
bool plainDecimal(std::string_view value, double *number)
{
    if (value.empty() || value.size() > 32)
        return false;
    size_t i = value[0] == '-' ? 1 : 0;
    const size_t digits = i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9')
        ++i;
    if (i == digits)
        return false;
    if (i < value.size() && value[i] == '.') {
        const size_t fraction = ++i;
        while (i < value.size() && value[i] >= '0' && value[i] <= '9')
            ++i;
        if (i == fraction)
            return false;
    }
    if (i != value.size())
        return false;
    const auto read = std::from_chars(value.data(), value.data() + value.size(), *number);
    return read.ec == std::errc() && read.ptr == value.data() + value.size();
}

// The text of one cell; a fault for a shared string that is missing.
std::optional<Fault> cellText(const CellContent &cell, const SheetContext &context, QString *text)
{
    const std::string_view type = cell.type;
    if (type == "s") {
        bool ok = false;
        int index = toInt(cell.value.c_str(), &ok);
        if (!ok)
            index = QString::fromStdString(cell.value).trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= context.sharedStrings.size())
            return Fault{SheetError::Damaged,
                         QStringLiteral("共享字符串 %1 不存在").arg(QString::fromStdString(cell.value))};
        *text = context.sharedStrings.at(index);
        return std::nullopt;
    }
    double number = 0;
    if (type.empty() || type == "n") {
        if (!plainDecimal(cell.value, &number))
            return numberCellText(QString::fromStdString(cell.value), cell.style, context, text);
        return numberCellText(number, cell.style, context, text);
    }
    const QString value = QString::fromUtf8(cell.value.data(), qsizetype(cell.value.size()));
    if (type == "inlineStr") {
        *text = cell.hasInline ? cell.inlineText : unescapeText(value);
    } else if (type == "str") {
        *text = unescapeText(value);
    } else if (type == "b") {
        *text = value.trimmed().isEmpty()            ? QString()
                : value.trimmed() == QLatin1String("0") ? QStringLiteral("FALSE")
                                                       : QStringLiteral("TRUE");
    } else if (type == "e") {
        text->clear();
    } else if (type == "d") {
        *text = isoDateText(value.trimmed());
    } else {
        return numberCellText(value, cell.style, context, text);
    }
    return std::nullopt;
}

// The cells of the sheet data, up to its end. Each <c> is read with its direct children <v>
// (all the text inside it) and <is> (a string item); a later one of them counts over an earlier.
std::optional<Fault> parseWorksheet(const QByteArray &bytes, const QString &part,
                                    const SheetContext &context, detail::SheetBuilder *builder)
{
    struct Handler {
        const QString &part;
        const SheetContext &context;
        detail::SheetBuilder *builder;
        std::optional<Fault> fault;
        int row = -1;
        int nextColumn = 0;
        // The cell being read: its place, its depth (its own element is 1, 0 outside a cell).
        int cellRow = 0, cellColumn = 0;
        int cellDepth = 0;
        bool inValue = false;
        StringItem item;
        CellContent cell;
        QString shown;

        bool badReference(const QString &ref)
        {
            fault = Fault{SheetError::Damaged, QStringLiteral("%1: 单元格位置 %2 无效").arg(part, ref)};
            return false;
        }
        bool start(std::string_view name, const XML_Char **attributes)
        {
            if (cellDepth > 0) {
                ++cellDepth;
                if (item.active()) {
                    item.start(name);
                } else if (cellDepth == 2 && name == "v") {
                    inValue = true;
                    cell.value.clear();
                } else if (cellDepth == 2 && name == "is") {
                    item.begin();
                }
                return true;
            }
            if (name == "row") {
                const char *ref = attributeOf(attributes, "r");
                if (isEmpty(ref)) {
                    ++row;
                } else {
                    bool ok = false;
                    const int r = toInt(ref, &ok);
                    if (!ok || r < 1 || r > kMaxRows)
                        return badReference(QString::fromUtf8(ref));
                    row = r - 1;
                }
                if (row >= kMaxRows)
                    return badReference(QString::number(row + 1));
                nextColumn = 0;
            } else if (name == "c") {
                const char *ref = attributeOf(attributes, "r");
                cellRow = std::max(row, 0);
                cellColumn = nextColumn;
                if (!isEmpty(ref) && !parseCellReference(ref, &cellRow, &cellColumn))
                    return badReference(QString::fromUtf8(ref));
                if (cellColumn >= kMaxColumns)
                    return badReference(QString::fromUtf8(ref ? ref : ""));
                const char *type = attributeOf(attributes, "t");
                cell.type = type ? type : "";
                cell.style = toInt(attributeOf(attributes, "s"));
                cell.value.clear();
                cell.inlineText.clear();
                cell.hasInline = false;
                cellDepth = 1;
            }
            return true;
        }
        bool end(std::string_view name)
        {
            if (cellDepth == 0)
                return name != "sheetData"; // the rest of the part is not read
            if (cellDepth == 1) {
                cellDepth = 0;
                if ((fault = cellText(cell, context, &shown)))
                    return false;
                builder->setCell(cellRow, cellColumn, shown);
                nextColumn = cellColumn + 1;
                return true;
            }
            if (item.active() && item.end()) {
                cell.inlineText = item.result();
                cell.hasInline = true;
            }
            if (cellDepth == 2)
                inValue = false;
            --cellDepth;
            return true;
        }
        void text(std::string_view characters)
        {
            if (inValue)
                cell.value.append(characters);
            else if (item.active())
                item.text(characters);
        }
    } handler{part, context, builder};
    if (auto fault = parseXml(bytes, part, handler))
        return fault;
    return handler.fault;
}

SheetResult readPackage(const Package &package, const QString &fileName)
{
    const auto damaged = [&](const QString &detail) {
        return failure(SheetError::Damaged, fileName, detail);
    };
    const auto fromFault = [&](const Fault &fault) {
        return failure(fault.error, fileName, fault.detail);
    };

    // The workbook part: named by the package's relationships, else in its usual place.
    QString workbookPart;
    std::optional<QByteArray> bytes;
    if (auto fault = package.read(QStringLiteral("_rels/.rels"), &bytes))
        return fromFault(*fault);
    if (bytes) {
        QList<Relation> relations;
        if (auto fault = parseRelations(*bytes, QStringLiteral("_rels/.rels"), &relations))
            return fromFault(*fault);
        for (const Relation &relation : relations) {
            if (typeIs(relation.type, QLatin1String("officeDocument"))) {
                workbookPart = relation.target;
                break;
            }
        }
    }
    if (workbookPart.isEmpty() && package.contains(QStringLiteral("xl/workbook.xml")))
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (workbookPart.isEmpty())
        return failure(SheetError::NotASpreadsheet, fileName);

    if (auto fault = package.read(workbookPart, &bytes))
        return fromFault(*fault);
    if (!bytes)
        return damaged(QStringLiteral("缺少 ") + workbookPart);
    Workbook book;
    if (auto fault = parseWorkbook(*bytes, workbookPart, &book))
        return fromFault(*fault);
    if (!book.isWorkbook)
        return failure(SheetError::NotASpreadsheet, fileName);

    const QString relationsPart = relationsPartOf(workbookPart);
    if (auto fault = package.read(relationsPart, &bytes))
        return fromFault(*fault);
    if (!bytes && !book.sheets.isEmpty())
        return damaged(QStringLiteral("缺少 ") + relationsPart);
    QList<Relation> relations;
    if (bytes) {
        if (auto fault = parseRelations(*bytes, relationsPart, &relations))
            return fromFault(*fault);
    }

    // The first sheet in workbook order that is a worksheet (not a chart sheet).
    QString sheetName, sheetPart;
    for (const auto &[name, id] : book.sheets) {
        for (const Relation &relation : relations) {
            if (relation.id == id && typeIs(relation.type, QLatin1String("worksheet"))) {
                sheetName = name;
                sheetPart = relation.target;
                break;
            }
        }
        if (!sheetPart.isEmpty())
            break;
    }
    if (sheetPart.isEmpty())
        return failure(SheetError::NoSheet, fileName);

    QStringList sharedStrings;
    QList<NumberKind> cellKinds;
    for (const Relation &relation : relations) {
        const bool strings = typeIs(relation.type, QLatin1String("sharedStrings"));
        const bool styles = typeIs(relation.type, QLatin1String("styles"));
        if (!strings && !styles)
            continue;
        if (auto fault = package.read(relation.target, &bytes))
            return fromFault(*fault);
        if (!bytes)
            return damaged(QStringLiteral("缺少 ") + relation.target);
        auto fault = strings ? parseSharedStrings(*bytes, relation.target, &sharedStrings)
                             : parseStyles(*bytes, relation.target, &cellKinds);
        if (fault)
            return fromFault(*fault);
    }

    if (auto fault = package.read(sheetPart, &bytes))
        return fromFault(*fault);
    if (!bytes)
        return damaged(QStringLiteral("缺少 ") + sheetPart);
    detail::SheetBuilder builder;
    const SheetContext context{sharedStrings, cellKinds, book.date1904};
    if (auto fault = parseWorksheet(*bytes, sheetPart, context, &builder))
        return fromFault(*fault);

    SheetResult result;
    result.sheet = builder.build(sheetName);
    return result;
}

} // namespace

SheetResult readXlsxSheet(const QByteArray &bytes, const QString &fileName)
{
    if (!bytes.startsWith("PK"))
        return failure(SheetError::NotASpreadsheet, fileName);
    std::unique_ptr<Package> package;
    if (auto fault = Package::open(bytes, &package))
        return failure(fault->error, fileName, fault->detail);
    return readPackage(*package, fileName);
}

} // namespace office
