/*
 * Lays the shared editors and buttons out in one panel and, on 确认, keeps the single built piece as
 * Condition.
 */
#include "component/find/QXFindSimpleFormUnit.h"

#include "component/dialogs/DialogLayout.h"
#include "platform/ui/WindowFrame.h"

#include <QGridLayout>
#include <QVBoxLayout>

TQXFindSimpleForm::TQXFindSimpleForm(QWidget *parent) : TQXFindFormBase(TFindStyle::Single, parent)
{
    auto *buttons = dialoglayout::buttonRow({SureButton, CloseButton, AllDataButton});
    Panel1 = new QWidget(this);
    auto *panel = new QVBoxLayout(Panel1);
    panel->addLayout(Grid);
    panel->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    ui::holdWindowSize(this, QSize(460, 160));
    // The window's font is bold, the panel's plain (Execute sets both by the dialog's language).
    QFont plain = font();
    // Setting the weight explicitly stops Panel1 from inheriting the window's bold.
    plain.setBold(false);
    Panel1->setFont(plain);
    QFont bold = plain;
    bold.setBold(true);
    setFont(bold);
}

void TQXFindSimpleForm::SureButtonClick()
{
    AllData = false;
    TSqlCondition piece;
    QString display;
    // After a refusal the window stays open and Condition keeps its former value, so it changes
    // only together with a successful accept().
    if (!BuildPiece(piece, display))
        return;
    Condition = piece;
    accept();
}
