#pragma once
#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QDialogButtonBox;
class QFontDialog;

namespace ui {

// The font dialog with its effects, as the system offers it to the programs: the scalable
// fonts with their style and size, strike-out and underline, and the text colour among the
// sixteen basic colours (a colour of its own is kept as one more entry).
class TFontDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFontDialog(QWidget *parent = nullptr);

    void SetFont(const QFont &font);
    QFont Font() const;
    void SetColor(const QColor &color);
    QColor Color() const;

    QFontDialog *Fonts;
    QComboBox *Colors;
    QDialogButtonBox *Buttons;
};

} // namespace ui
