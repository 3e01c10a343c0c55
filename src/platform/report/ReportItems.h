#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>

namespace report {

class Band;
class Report;
class ReportPage;

// Positions and sizes are millimetres; a design drawn in screen pixels converts with fromPixels.
constexpr qreal fromPixels(qreal pixels) { return pixels * 25.4 / 96.0; }

// Something placed on a band: a text or a shape. Its geometry is relative to the band's top left
// corner. Handlers may change any property while the report runs; the change holds from then on.
class ReportItem
{
public:
    explicit ReportItem(const QString &name = {}) : m_name(name) {}
    virtual ~ReportItem() = default;
    ReportItem(const ReportItem &) = delete;
    ReportItem &operator=(const ReportItem &) = delete;

    QString name() const { return m_name; }
    Band *band() const { return m_band; }

    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &mm) { m_geometry = mm; }
    void setLeft(qreal mm) { m_geometry.moveLeft(mm); }
    void setTop(qreal mm) { m_geometry.moveTop(mm); }
    void setWidth(qreal mm) { m_geometry.setWidth(mm); }
    void setHeight(qreal mm) { m_geometry.setHeight(mm); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

protected:
    friend class Band;
    friend class Report;
    // Places the item on `page` (null in the counting pass, where only the events run) with the
    // band's top left corner at `origin` on the paper. `blank` is set for the empty lines that
    // fill a page: only shapes show on them.
    virtual void place(Report &report, ReportPage *page, QPointF origin, bool blank) = 0;

private:
    QString m_name;
    Band *m_band = nullptr;
    QRectF m_geometry;
    bool m_visible = true;
};

// A text: a fixed caption, a field of the current row, or a value of the running report.
class ReportText : public ReportItem
{
public:
    using ReportItem::ReportItem;

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    void setFontSize(qreal points) { m_font.setPointSizeF(points); }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // Lines longer than this many GBK bytes are broken without splitting a character (0: no
    // breaking). Line breaks in the text itself (CR LF or LF) always start a new line.
    int wrapBytes() const { return m_wrapBytes; }
    void setWrapBytes(int bytes) { m_wrapBytes = bytes; }

    // Runs before the text is printed, with the text it is about to print; the handler may
    // change the text (and any property of the item).
    std::function<void(ReportText &item, QString &text)> onPrint;

    // The text as the item would print it now, before the print handler.
    virtual QString currentText(const Report &report) const = 0;

    // The lines `text` prints as, after the GBK byte wrapping.
    QStringList lines(const QString &text) const;

protected:
    void place(Report &report, ReportPage *page, QPointF origin, bool blank) override;

private:
    QFont m_font{QStringLiteral("宋体"), 10};
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor m_color = Qt::black;
    int m_wrapBytes = 0;
};

class Label : public ReportText
{
public:
    explicit Label(const QString &caption = {}, const QString &name = {})
        : ReportText(name), m_caption(caption) {}
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString currentText(const Report &) const override { return m_caption; }

private:
    QString m_caption;
};

// The text of a field of the report's data source, in the current row, through a number mask
// (see formatNumberText) when one is set.
class DataText : public ReportText
{
public:
    explicit DataText(const QString &fieldName = {}, const QString &name = {})
        : ReportText(name), m_field(fieldName) {}
    QString fieldName() const { return m_field; }
    void setFieldName(const QString &fieldName) { m_field = fieldName; }
    QString mask() const { return m_mask; }
    void setMask(const QString &mask) { m_mask = mask; }
    QString currentText(const Report &report) const override;

private:
    QString m_field;
    QString m_mask;
};

// A value the report knows while it runs, after an optional prefix text.
class SystemData : public ReportText
{
public:
    enum Kind {
        PageNumber,   // number of the page being printed, from 1
        PageCount,    // pages of the report, known from the counting pass
        Date,         // today, "yyyy-MM-dd" unless another format is set
        Time,         // now, "hh:mm:ss" unless another format is set
        DetailNumber, // running number of the detail line, from 1
    };
    explicit SystemData(Kind kind = PageNumber, const QString &name = {})
        : ReportText(name), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix) { m_prefix = prefix; }
    QString format() const { return m_format; }
    void setFormat(const QString &format) { m_format = format; }
    QString currentText(const Report &report) const override;

private:
    Kind m_kind;
    QString m_prefix;
    QString m_format;
};

// A rectangle or a line; lines run through the middle of the item's box. Shapes also show on
// the empty lines that fill a page, which gives ruled pages.
class Shape : public ReportItem
{
public:
    enum Kind { Rectangle, HorizontalLine, VerticalLine };
    explicit Shape(Kind kind = Rectangle, const QString &name = {})
        : ReportItem(name), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    qreal penWidth() const { return m_penWidth; }
    void setPenWidth(qreal mm) { m_penWidth = mm; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    QColor fill() const { return m_fill; }
    void setFill(const QColor &fill) { m_fill = fill; }

protected:
    void place(Report &report, ReportPage *page, QPointF origin, bool blank) override;

private:
    Kind m_kind;
    qreal m_penWidth = 0.2;
    QColor m_color = Qt::black;
    QColor m_fill;
};

} // namespace report
