// The first worksheet of an .xlsx workbook: the package is read with libzip, its parts with
// QXmlStreamReader. Element names are compared without their namespace, so that workbooks in the
// transitional and the strict form both read.
#include "platform/office/SheetInternal.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <optional>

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

std::optional<Fault> xmlFault(const QXmlStreamReader &xml, const QString &part)
{
    if (!xml.hasError())
        return std::nullopt;
    return Fault{SheetError::Damaged,
                 QStringLiteral("%1: %2").arg(part, xml.errorString())};
}

std::optional<Fault> parseRelations(const QByteArray &bytes, const QString &part,
                                    QList<Relation> *relations)
{
    const QString folder = folderOf(folderOf(part)); // "xl/_rels/x.rels" speaks for "xl"
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        relations->append({attributes.value(QLatin1String("Id")).toString(),
                           attributes.value(QLatin1String("Type")).toString(),
                           resolveTarget(folder, attributes.value(QLatin1String("Target")).toString())});
    }
    return xmlFault(xml, part);
}

// The relationship id of a sheet entry: the attribute "id" in the relationships namespace.
QString relationIdOf(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == QLatin1String("id")
            && (attribute.namespaceUri().contains(QLatin1String("relationships"))
                || attribute.qualifiedName() != attribute.name()))
            return attribute.value().toString();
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
    QXmlStreamReader xml(bytes);
    bool root = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (root) {
            book->isWorkbook = xml.name() == QLatin1String("workbook");
            root = false;
            if (!book->isWorkbook)
                return std::nullopt;
        }
        if (xml.name() == QLatin1String("workbookPr")) {
            const auto value = xml.attributes().value(QLatin1String("date1904"));
            book->date1904 = value == QLatin1String("1") || value == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            book->sheets.append({xml.attributes().value(QLatin1String("name")).toString(),
                                 relationIdOf(xml.attributes())});
        }
    }
    return xmlFault(xml, part);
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

// The text of a string item (<si> or <is>, the reader on its start): its <t> pieces, plain or in
// rich-text runs, without the phonetic guides (<rPh>) that East Asian workbooks add.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    int phoneticDepth = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (phoneticDepth == 0 && xml.name() == QLatin1String("rPh")) {
                phoneticDepth = depth;
            } else if (phoneticDepth == 0 && xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (xml.isEndElement()) {
            if (depth == phoneticDepth)
                phoneticDepth = 0;
            --depth;
        }
    }
    return unescapeText(text);
}

std::optional<Fault> parseSharedStrings(const QByteArray &bytes, const QString &part,
                                        QStringList *strings)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings->append(readStringItem(xml));
    }
    return xmlFault(xml, part);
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
    QHash<int, QString> customFormats;
    QList<int> cellFormatIds;
    QXmlStreamReader xml(bytes);
    // Number formats and cell formats of their own lists only: the differential formats of
    // conditional formatting (<dxfs>) hold numFmt and xf elements too.
    bool inNumberFormats = false;
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == QLatin1String("numFmts")) {
                inNumberFormats = true;
            } else if (inNumberFormats && xml.name() == QLatin1String("numFmt")) {
                customFormats.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                                     attributes.value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellFormats = true;
            } else if (inCellFormats && xml.name() == QLatin1String("xf")) {
                cellFormatIds.append(attributes.value(QLatin1String("numFmtId")).toInt());
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("cellXfs"))
                inCellFormats = false;
            else if (xml.name() == QLatin1String("numFmts"))
                inNumberFormats = false;
        }
    }
    if (auto fault = xmlFault(xml, part))
        return fault;
    for (int id : cellFormatIds) {
        const auto custom = customFormats.constFind(id);
        cellKinds->append(custom != customFormats.constEnd() ? formatKind(*custom)
                                                             : builtInKind(id));
    }
    return std::nullopt;
}

// "B12" -> row 11, column 1; false for a reference outside the sheet's limits.
bool parseCellReference(QStringView ref, int *row, int *column)
{
    qsizetype i = 0;
    int col = 0;
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        col = col * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        if (col > kMaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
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

// The text of one cell (the reader on its <c>); a fault for a shared string that is missing.
std::optional<Fault> readCell(QXmlStreamReader &xml, const SheetContext &context, QString *text)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString type = attributes.value(QLatin1String("t")).toString();
    const int style = attributes.value(QLatin1String("s")).toInt();
    QString value;
    QString inlineText;
    bool hasInline = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v")) {
            value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("is")) {
            inlineText = readStringItem(xml);
            hasInline = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return std::nullopt; // reported by the caller

    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= context.sharedStrings.size())
            return Fault{SheetError::Damaged, QStringLiteral("共享字符串 %1 不存在").arg(value)};
        *text = context.sharedStrings.at(index);
    } else if (type == QLatin1String("inlineStr")) {
        *text = hasInline ? inlineText : unescapeText(value);
    } else if (type == QLatin1String("str")) {
        *text = unescapeText(value);
    } else if (type == QLatin1String("b")) {
        *text = value.trimmed().isEmpty()            ? QString()
                : value.trimmed() == QLatin1String("0") ? QStringLiteral("FALSE")
                                                       : QStringLiteral("TRUE");
    } else if (type == QLatin1String("e")) {
        text->clear();
    } else if (type == QLatin1String("d")) {
        *text = isoDateText(value.trimmed());
    } else {
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        if (!ok) {
            *text = value;
            return std::nullopt;
        }
        const NumberKind kind = style >= 0 && style < context.cellKinds.size()
                                    ? context.cellKinds.at(style)
                                    : NumberKind::Plain;
        if (kind != NumberKind::Plain)
            *text = serialDateText(number, context.date1904, kind == NumberKind::Time);
        if (kind == NumberKind::Plain || text->isEmpty())
            *text = detail::numberText(number);
    }
    return std::nullopt;
}

std::optional<Fault> parseWorksheet(const QByteArray &bytes, const QString &part,
                                    const SheetContext &context, detail::SheetBuilder *builder)
{
    QXmlStreamReader xml(bytes);
    int row = -1;
    int nextColumn = 0;
    const auto badReference = [&](const QString &ref) {
        return Fault{SheetError::Damaged, QStringLiteral("%1: 单元格位置 %2 无效").arg(part, ref)};
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("sheetData"))
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const QString ref = xml.attributes().value(QLatin1String("r")).toString();
            if (ref.isEmpty()) {
                ++row;
            } else {
                bool ok = false;
                const int r = ref.toInt(&ok);
                if (!ok || r < 1 || r > kMaxRows)
                    return badReference(ref);
                row = r - 1;
            }
            if (row >= kMaxRows)
                return badReference(QString::number(row + 1));
            nextColumn = 0;
        } else if (xml.name() == QLatin1String("c")) {
            const QString ref = xml.attributes().value(QLatin1String("r")).toString();
            int cellRow = std::max(row, 0);
            int column = nextColumn;
            if (!ref.isEmpty() && !parseCellReference(ref, &cellRow, &column))
                return badReference(ref);
            if (column >= kMaxColumns)
                return badReference(ref);
            QString text;
            if (auto fault = readCell(xml, context, &text))
                return fault;
            builder->setCell(cellRow, column, text);
            nextColumn = column + 1;
        }
    }
    return xmlFault(xml, part);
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
