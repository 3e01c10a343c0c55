/*
 * Prepares the database and the register window that the product window tests start from, and lets
 * a test act on windows that open while a click is still being handled. The constructor stores
 * types, units and full rights. A test adds its products and configuration rows next and calls
 * openRegister last, so that the opening find already lists them. Window actions are armed before
 * the click that opens the window.
 */
#pragma once
// The product windows' fixture: a product type tree, a unit, products, rights on the product
// register, and the register shown with its opening find answered with "全部数据".
#include "shell/forms/FormsTestSupport.h"

#include "component/dialogs/ComponentDialogsUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/products/ProductFieldsUnit.h"

#include <QApplication>
#include <QTimer>

class ProductWindowsTest : public FormsTest
{
protected:
    ProductWindowsTest()
    {
        InstallComponentDialogs();
        ClearEndProductFieldCaptions();
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                "PRIOR_ID, ORDER_ID) VALUES ('001', '电器', 'G001', 1), ('002', '五金', 'G001', 2)");
        db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES "
                "('台', 0), ('件', 0)");
        rights(true);
    }

    // The name is derived and the rest is fixed: id "A" gives name "品A", spec "S", unit "台", price
    // 3, cost 2 and initial stock 7, the 7 that the stock dialog test compares with.
    void product(const char *record, const char *id, const char *type, QVariant stock = 1)
    {
        db.execValues("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, "
                      "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, ENDPRODUCT_UNIT, "
                      "ENDPRODUCT_NUMBER, ENDPRODUCT_SELL_PRICE, ENDPRODUCT_COST_PRICE, "
                      "ENDPRODUCT_INIT_NUMBER) VALUES (?, ?, ?, 'S', ?, '台', ?, 3, 2, 7)",
                      {QString::fromLatin1(record), QString::fromLatin1(id),
                       QStringLiteral("品") + QString::fromLatin1(id), QString::fromLatin1(type),
                       stock});
    }

    void rights(bool currency)
    {
        const QString y = u8s("是"), n = u8s("否");
        grant(4, 1, {y, y, y, y, y, y, currency ? y : n});
    }

    // Configuration rows "FIELD_NAME|caption|mode|slot" (an empty list: the seven defaults).
    void configure(const QStringList &rows)
    {
        for (const QString &r : rows) {
            const QStringList p = r.split('|');
            // The stored type comes from the field name first, then from the mode:
            // "ENDPRODUCT_SELL_PRICE|售价|T|13" becomes Float in slot 13, and a row with mode D
            // becomes Date.
            const bool number = p[0].contains("NUMBER") || p[0].contains("PRICE");
            db.execValues("INSERT INTO SYS_ENDPRODUCT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, "
                          "FIELD_TYPE, FIELD_FIND_TYPE, FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES "
                          "(?, ?, ?, ?, 10, ?)",
                          {p[0], p[1], number ? "Float" : p[2] == "D" ? "Date" : "String", p[2],
                           p[3].toInt()});
        }
    }

    std::unique_ptr<TEndProductForm> openRegister()
    {
        auto form = std::make_unique<TEndProductForm>();
        // Armed before the window is shown, because showing it opens the find as a modal dialog.
        testhelpers::whenModalShown(
            [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    QString one(const char *sql) { return GetSqlValue("ZIVavuRiroRizi", QString::fromUtf8(sql)); }

    testhelpers::MessageResponder boxes;
};

// Runs `action` on the visible top-level window named `name` once it is up (the record
// pop-ups run their own event loop, not a dialog's).
inline void whenWindowShown(const QString &name, std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) {
                // Stopped before the action runs: the action processes events, and a timer still
                // ticking would start it a second time. Deletion is deferred because this code
                // runs inside the timer's own handler.
                timer->stop();
                timer->deleteLater();
                action(w);
                return;
            }
    });
    timer->start();
}
