#pragma once
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "fieldlayout/members/ProviderLayoutMembersUnit.h"
#include "fieldlayout/windows/ProviderLayoutFormsUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/SetPartnerFieldFormUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/SetEndProductFieldFormUnit.h"
#include "shell/forms/FormsTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

// Failures read as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

// A member of the layout windows and how its settings window is made.
struct LayoutMember
{
    const char *name;
    const TFieldMember &(*member)();
    std::unique_ptr<TSetFieldForm> (*make)();
};

template <class W>
std::unique_ptr<TSetFieldForm> makeWindow()
{
    return std::make_unique<W>();
}

inline const std::vector<LayoutMember> &layoutMembers()
{
    static const std::vector<LayoutMember> members{
        {"products", &EndProductFieldMember, &makeWindow<TSetEndProductFieldForm>},
        {"providers", &ProviderFieldMember, &makeWindow<TSetProviderFieldForm>},
        {"contacts", &ProviderTruckFieldMember, &makeWindow<TSetProviderTruckFieldForm>},
        {"affairs", &ProviderDemandFieldMember, &makeWindow<TSetProviderDemandFieldForm>},
        {"quotes", &ProviderQuoteFieldMember, &makeWindow<TSetProviderEndproductFieldForm>},
    };
    return members;
}

inline const LayoutMember &layoutMember(const char *name)
{
    for (const LayoutMember &m : layoutMembers())
        if (QByteArray(m.name) == name)
            return m;
    throw std::logic_error("no such member");
}

// What the administrator changes in a slot dialog; nullptr keeps what the slot showed.
struct SlotInput
{
    const char *caption = nullptr;
    const char *kind = nullptr; // typed into the kind box
    const char *mode = nullptr; // "" chooses nothing
    bool sort = false;
    bool byEsc = false;
    bool cancel = false; // 关闭 instead of OK
};

// Only looks at the dialog and closes it.
inline const SlotInput kLook{nullptr, nullptr, nullptr, false, false, true};

// The installed tables with every member's layout as its list seeds it (the affairs with the
// four rows of a typical affair list), U01 the administrator.
class LayoutTest : public FormsTest
{
protected:
    LayoutTest()
    {
        IsAdministrator = true;
        for (const LayoutMember &m : layoutMembers())
            SeedDefaultRows(m.member());
        configure(ProviderDemandFieldMember(), {{"DEMAND_DATE_FIELD1", "事务日期", "D", 1},
                                                {"DEMAND_NAME", "事务名称", "T", 2},
                                                {"DEMAND_TEXT_FIELD11", "处理结果", "T", 5},
                                                {"DEMAND_TEXT_NOTE", "备注", "T", 21}});
    }
    ~LayoutTest() override
    {
        IsAdministrator = false;
        ResetOwnerCaptions();
    }

    // Replaces a member's rows by (field, caption, mode, slot) rows.
    void configure(const TFieldMember &member,
                   std::initializer_list<std::tuple<const char *, const char *, const char *, int>> rows)
    {
        db.exec(QStringLiteral("DELETE FROM %1").arg(member.ConfigTable));
        for (const auto &[field, caption, mode, slot] : rows)
            db.execValues(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                                         "FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, 'String', ?, ?)")
                              .arg(member.ConfigTable),
                          {QString::fromLatin1(field), u8s(caption), QString::fromLatin1(mode), slot});
    }

    // The settings window over the member's rows, shown as its opener shows it.
    std::unique_ptr<TSetFieldForm> open(const LayoutMember &m)
    {
        m_rows = OpenSql("ZIVavuRiroRizi", QStringLiteral("SELECT  *  FROM  %1  ORDER BY FIELD_ORDER")
                                               .arg(m.member().ConfigTable));
        std::unique_ptr<TSetFieldForm> form = m.make();
        form->FieldData = m_rows.get();
        showActive(form.get());
        return form;
    }

    // Every row as FIELD_NAME|caption|mode|slot|width|display width|sort, in FIELD_NAME order.
    QStringList allRows(const TFieldMember &member)
    {
        auto q = OpenSql("ZIVavuRiroRizi",
                         QStringLiteral("SELECT FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_FIND_TYPE, "
                                        "FIELD_ORDER, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER_TYPE "
                                        "FROM %1 ORDER BY FIELD_NAME")
                             .arg(member.ConfigTable));
        QStringList out;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList parts;
            for (int i = 0; i < q->FieldCount(); ++i)
                parts << q->Fields(i)->AsString();
            out << parts.join('|');
        }
        return out;
    }
    QString stored(const TFieldMember &member, const char *field)
    {
        for (const QString &row : allRows(member))
            if (row.startsWith(QString::fromLatin1(field) + '|'))
                return row;
        return {};
    }

    struct SlotResult
    {
        bool stayedOpen = false;
        QString buttonCaption;
        bool changed = false;
        // What the dialog was handed and showed.
        QString handed; // FieldName|DisplayName|FieldType|FindType|FieldWidth|DisplayWidth|slot
        QString kindShown;
        bool kindOpen = false, modeOpen = false;
        QString modeShown;
    };
    // Presses button `button` of `form`, enters `input` in the slot dialog and presses OK (or
    // Esc); a dialog that stayed open is closed with 关闭.
    SlotResult runSlot(TSetFieldForm &form, int button, const SlotInput &input)
    {
        SlotResult result;
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *dialog = qobject_cast<TSelectFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            result.handed = QStringList{dialog->FieldName, dialog->DisplayName, dialog->FieldType,
                                        dialog->FindType, dialog->FieldWidth, dialog->DisplayWidth,
                                        dialog->FieldOrder}
                                .join('|');
            result.kindShown = dialog->QXComboBox1->currentText();
            result.kindOpen = dialog->QXComboBox1->isEnabled();
            result.modeOpen = dialog->QXComboBox2->isEnabled();
            result.modeShown = dialog->QXComboBox2->currentText();
            if (input.caption)
                dialog->QXEdit1->setText(u8s(input.caption));
            if (input.kind)
                dialog->QXComboBox1->setEditText(u8s(input.kind));
            if (input.mode) {
                if (*input.mode)
                    dialog->QXComboBox2->setCurrentText(u8s(input.mode));
                else
                    dialog->QXComboBox2->setCurrentIndex(-1);
            }
            if (input.sort)
                dialog->CheckBox1->setChecked(true);
            if (input.cancel)
                dialog->Button_Close->click();
            else if (input.byEsc)
                pressKey(dialog, Qt::Key_Escape);
            else
                dialog->Button_ok->click();
            result.stayedOpen = dialog->isVisible();
            if (result.stayedOpen)
                dialog->Button_Close->click();
        });
        form.SpeedButtons[std::size_t(button)]->click();
        result.buttonCaption = form.SpeedButtons[std::size_t(button)]->text();
        result.changed = form.Changed;
        return result;
    }

    // A preview control's place as (left, top, width, tab order of the layout), top 1000 when
    // out of view.
    static QRect place(const TSetFieldForm &form, const char *field, TFieldControlKind kind)
    {
        QWidget *w = form.PreviewControl(QString::fromLatin1(field), kind);
        if (!w)
            return {};
        return w->isVisible() ? QRect(w->x(), w->y(), w->width(), w->height())
                              : QRect(w->x(), 1000, w->width(), w->height());
    }

    testhelpers::MessageResponder boxes;

private:
    std::unique_ptr<TQuery> m_rows;
};
