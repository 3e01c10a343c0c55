/*
 * Binds the in/out header and line layouts to the field engine's settings window and one-field
 * dialog, and runs the settings windows modally. EditInOutHeaderLayout and EditInOutLineLayout
 * choose the window class; editLayout lends it the caller's query and hands back its Changed flag.
 * A settings window and the slot dialog it creates in CreateFieldDialog are built on the same
 * layout object, so both work from the same kinds and rules.
 */
#include "bills/layout/InOutFieldLayoutUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "bills/layout/SetIntoOutDetailFieldFormUnit.h"
#include "bills/layout/SetIntoOutMasterFieldFormUnit.h"
#include "platform/text/Utf8.h"

#include <QLabel>

TSetIntoOutMasterFieldForm::TSetIntoOutMasterFieldForm(QWidget *owner)
    : TSetFieldForm(InOutHeaderLayout(), owner)
{
    setObjectName(QStringLiteral("SetIntoOutMasterFieldForm"));
    setWindowTitle(u8("产品入出库单据表头字段设置窗口"));
}

std::unique_ptr<TSelectFieldForm> TSetIntoOutMasterFieldForm::CreateFieldDialog()
{
    return std::make_unique<TSelectIntoOutMasterFieldForm>(this);
}

TSelectIntoOutMasterFieldForm::TSelectIntoOutMasterFieldForm(QWidget *owner)
    : TSelectFieldForm(InOutHeaderLayout(), owner)
{
    setObjectName(QStringLiteral("SelectIntoOutMasterFieldForm"));
}

TSetIntoOutDetailFieldForm::TSetIntoOutDetailFieldForm(QWidget *owner)
    : TSetFieldForm(InOutLineLayout(), owner)
{
    setObjectName(QStringLiteral("SetIntoOutDetailFieldForm"));
    setWindowTitle(u8("产品入出库单据明细资料字段设置窗口"));
}

std::unique_ptr<TSelectFieldForm> TSetIntoOutDetailFieldForm::CreateFieldDialog()
{
    return std::make_unique<TSelectIntoOutDetailFieldForm>(this);
}

TSelectIntoOutDetailFieldForm::TSelectIntoOutDetailFieldForm(QWidget *owner)
    : TSelectFieldForm(InOutLineLayout(), owner)
{
    setObjectName(QStringLiteral("SelectIntoOutDetailFieldForm"));
}

namespace {

template <class Window>
bool editLayout(QWidget *owner, TQXQuery &layout)
{
    Window window(owner);
    // The window only borrows the query. It has to be set before exec(), which blocks until the
    // window closes, so the caller's object outlives its use here.
    window.FieldData = &layout;
    ForceFocus(&window);
    window.exec();
    return window.Changed;
}

} // namespace

bool EditInOutHeaderLayout(QWidget *owner, TQXQuery &layout)
{
    return editLayout<TSetIntoOutMasterFieldForm>(owner, layout);
}

bool EditInOutLineLayout(QWidget *owner, TQXQuery &layout)
{
    return editLayout<TSetIntoOutDetailFieldForm>(owner, layout);
}
