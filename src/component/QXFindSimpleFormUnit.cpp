/*
 * Lays out the find window for a single condition and, on confirmation, stores the condition built
 * from the input.
 */
#include "component/QXFindSimpleFormUnit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TQXFindSimpleForm::TQXFindSimpleForm(QWidget *parent) : TQXFindFormBase(TFindStyle::Single, parent)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {SureButton, CloseButton, AllDataButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(Grid);
    layout->addLayout(buttons);
    resize(460, 160);
    // The window's font is bold (Execute sets it by the dialog's language).
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void TQXFindSimpleForm::SureButtonClick()
{
    // Cleared before the input is checked; if no piece can be built, the window stays open and
    // Condition keeps its former value.
    AllData = false;
    TSqlCondition piece;
    QString display;
    if (!BuildPiece(piece, display))
        return;
    Condition = piece;
    accept();
}
