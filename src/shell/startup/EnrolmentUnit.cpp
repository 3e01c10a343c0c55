/*
 * Stores the first-run data through SQL and, once that is committed, makes the new administrator
 * the current user by setting the session globals. WriteEnrolment runs the company, user and
 * rights statements in order through one TTransactionSteps and returns false at the first that
 * fails, before any global has changed. EnrolRightPairs and EnrolTemplateNames supply the two
 * fixed lists it loops over, each built on first use and then shared by reference. The template
 * names follow another rule: a failure there ends only their loop, and the outer commit still
 * follows.
 */
#include "shell/startup/EnrolmentUnit.h"

#include "Fun/CompanyContactUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXThreadUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/db/Database.h"
#include "shell/users/PasswordUnit.h"

#include <QDate>

namespace {

// Month and day are zero-padded, so these texts sort in date order. TShowForm::FormCreate fills
// CurrentWorkingDate in the same format.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// The value bound to the rights columns. The user INSERT below spells the same character as a
// literal for SYS_USER, and TLogonForm::ButtonOKClick compares that column with it to set
// IsAdministrator, so the spellings have to agree.
const QString kYes = QStringLiteral("是");

} // namespace

const QList<TProgramPair> &EnrolRightPairs()
{
    // The lambda runs once, on the first call; later calls get the same list, so the returned
    // reference stays valid until the program ends.
    static const QList<TProgramPair> pairs = [] {
        // Programs per group, groups 1 to 6.
        const int counts[] = {12, 10, 6, 3, 10, 3};
        QList<TProgramPair> list;
        // Groups and programs count from 1 while the array counts from 0: group 4 reads counts[3],
        // which is 3, and adds (4,1), (4,2) and (4,3). The six counts give 12 + 10 + 6 + 3 + 10 +
        // 3 = 44 pairs. A further group needs both a new count and a higher loop bound.
        for (int group = 1; group <= 6; ++group)
            for (int program = 1; program <= counts[group - 1]; ++program)
                list.append({group, program});
        return list;
    }();
    return pairs;
}

const QList<TTemplateName> &EnrolTemplateNames()
{
    // A printIndex may occur more than once: SelectIntoOutEndproduct stands under 200900000004 and
    // 200900000011. Only printId and printIndex together tell entries apart, which is why the
    // existence check in WriteEnrolment uses both. The order counts too, since a failed entry
    // causes the ones after it to be skipped.
    static const QList<TTemplateName> names{
        {"200700000001", "ClientEndproductForm", "产品销售报价资料", "M"},
        {"200700000002", "ClientFormMaster", "客户资料", "M"},
        {"200700000003", "SelectClientEndProduct", "产品销售报价资料", "MD"},
        {"200700000004", "ShowClientSellFindForm", "客户产品销售单据资料", "M"},
        {"200700000005", "SelectClientSellMneyEdit", "客户产品销售收款报表", "M"},
        {"200700000007", "EmployeeFormMaster", "员工资料", "M"},
        {"200700000008", "EndProductForm", "产品资料", "M"},
        {"200700000009", "EndproductCostMonthForm", "产品进出平衡台帐", "M"},
        {"200900000003", "IntoOutEndproductForm", "产品入出库单据资料", "M"},
        {"200900000004", "SelectIntoOutEndproduct", "产品入库单", "MD"},
        {"200900000011", "SelectIntoOutEndproduct", "产品出库单", "MD"},
        {"200900000012", "IntoOutEndproductQuery", "产品入出库明细", "M"},
        {"200900000013", "IntoOutTypeQueryForm", "产品入出库明细报表", "M"},
        {"200900000014", "IntOutBillSumForm", "产品入出库单据统计报表", "M"},
        {"200900000015", "IntOutSumForm1", "产品入出库明细统计报表", "M"},
        {"200900000016", "IntOutSumForm2", "产品入出库统计报表", "M"},
        {"200900000017", "IntOutTypeSumForm1", "产品入出库分类统计报表", "M"},
        {"200900000018", "IntOutTypeSumForm2", "产品入出库统计报表", "M"},
        // The key the provider's purchase bills and the purchase bill picker print under.
        {"200700000020", "ShowProviderStockFindForm", "厂商产品采购单据", "M"},
        {"200700000021", "SelectProviderStockMney", "厂商产品采购付款报表", "M"},
        {"200700000023", "SellClientRegionQuery", "产品销售明细", "M"},
        {"200700000024", "1SellClientRegionSum", "产品销售分类统计报表", "M"},
        {"200700000025", "2SellClientRegionSum", "产品销售数据统计报表", "M"},
        {"200700000026", "SellClientSumForm", "产品销售单据统计报表", "M"},
        {"200700000027", "SellEndproductForm", "产品销售单据", "M"},
        {"200700000028", "SelectSellEndproduct", "产品销售出货单", "MD"},
        {"200700000029", "SelectSellEndproduct", "产品销售退货单", "MD"},
        {"200700000030", "SellEndproductTypeQuery", "产品销售明细", "M"},
        {"200700000032", "1SellEndproductTypeSum", "产品销售分类统计", "M"},
        {"200700000033", "2SellEndproductTypeSum", "产品销售数据统计报表", "M"},
        {"200700000034", "SellPayMoneyForm", "产品销售收款明细", "M"},
        {"200700000035", "SellPayMoneySumForm", "产品销售收款统计报表", "M"},
        {"200700000036", "StockEndproductForm", "产品采购单据", "M"},
        {"200700000037", "SelectStockEndproduct", "产品采购入库单", "MD"},
        {"200700000038", "SelectStockEndproduct", "产品采购退货单", "MD"},
        {"200700000039", "StockEndproductTypeQuery", "产品采购明细", "M"},
        {"200700000040", "1StockEndproductTypeSum", "产品采购分类统计", "M"},
        {"200700000041", "2StockEndproductTypeSum", "产品采购数据统计报表", "M"},
        {"200700000042", "StockPayMoneyForm", "产品采购付款明细", "M"},
        {"200700000043", "StockPayMoneySumForm", "产品采购付款统计报表", "M"},
        {"200700000044", "StockProviderRegion", "产品采购明细", "M"},
        {"200700000045", "1StockEndproductTypeSum", "产品采购分类统计报表", "M"},
        {"200700000048", "EndproductCheckForm", "库房产品盘点报表", "M"},
        {"200700000049", "SelectClientTruckForm", "客户联系人员资料", "MD"},
        {"200700000050", "SelectClientDemandForm", "客户相关事物资料", "MD"},
        {"200700000051", "SelectProviderTruckForm", "供货厂商联系人员资料", "MD"},
        {"200700000052", "SelectProviderDemandForm", "供货厂商相关事物资料", "MD"},
        {"200700000053", "ClientGiftForm", "客户礼品赠送资料", "M"},
        {"200700000017", "ProviderEndproduct", "厂商产品报价资料", "M"},
        {"200700000018", "ProviderFormMaster", "厂商资料", "M"},
        {"200700000019", "SelectProviderEndProd", "供货厂商产品报价资料", "MD"},
    };
    return names;
}

bool WriteEnrolment(const TEnrolment &e)
{
    // Trimmed once here, so that the database rows and the session globals set at the end hold the
    // same text.
    const QString companyName = e.companyName.trimmed();
    const QString userId = e.userId.trimmed();
    const QString userName = e.userName.trimmed();
    const QString &password = e.password; // stored as typed: logon compares as typed
    const QString ime = e.ime.trimmed();
    const QString db = db::kDatabaseName;

    // Spans the company, user and rights statements. Each early return below leaves without
    // reaching steps.Commit(), so none of their changes is kept.
    TTransactionSteps steps;
    // The count chooses between UPDATE and INSERT, so enrolling again over an existing G001
    // changes that row and does not add a second one.
    const bool companyExists =
        GetSqlNumber(db, QStringLiteral("SELECT Count(COMPANY_ID) FROM SYS_COMPANY_TABLE "
                                        "WHERE COMPANY_ID = 'G001'")) > 0;
    // The values are bound by position, :A to :G. Both statements below name their columns in this
    // order, so one list serves either; a new column has to go into the list and both statements
    // at the same place.
    const QVariantList company{companyName,
                               e.postcode.trimmed(),
                               e.fax.trimmed(),
                               e.phone.trimmed(),
                               e.address.trimmed(),
                               userName,
                               today()};
    const QString companySql =
        companyExists
            ? QStringLiteral("UPDATE SYS_COMPANY_TABLE SET PRIOR_ID = 'G002', ORDER_ID = 1, "
                             "COMPANY_NAME = :A, COMPANY_POSTCODE = :B, COMPANY_FAX = :C, "
                             "COMPANY_PHONE = :D, COMPANY_ADDRESS = :E, CREATE_NAME = :F, "
                             "CREATE_DATE = :G WHERE COMPANY_ID = 'G001'")
            : QStringLiteral("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, ORDER_ID, "
                             "COMPANY_NAME, COMPANY_POSTCODE, COMPANY_FAX, COMPANY_PHONE, "
                             "COMPANY_ADDRESS, CREATE_NAME, CREATE_DATE) "
                             "VALUES ('G001', 'G002', 1, :A, :B, :C, :D, :E, :F, :G)");
    if (!steps.ExecValues(QStringLiteral("公司名称注册错误"), companySql, company))
        return false;

    // A user already holding the number is replaced by the administrator.
    if (!steps.ExecValues(QStringLiteral("用户注册错误"),
                          QStringLiteral("DELETE FROM SYS_USER_TABLE WHERE USE_ID = :A"), {userId}))
        return false;
    // The delete above goes by number only. A user with the same name but another number therefore
    // stays, and logon, which accepts a name or a number, can then find both rows. The password
    // hash is bound first, ahead of the number.
    if (!steps.ExecValues(QStringLiteral("用户注册错误"),
                          QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_PASSWORD, USE_ID, "
                                         "USE_NAME, SYS_USER, STOP_RIGHT, CREATE_NAME, "
                                         "CREATE_DATE) VALUES (:A, :B, :C, '是', '有效', :D, :E)"),
                          {HashPassword(password), userId, userName, userName,
                           CurrentWorkingDate}))
        return false;

    // The rights start afresh: every user's rows go, the administrator gets every right.
    const QString rightsMessage = QStringLiteral("用户权限注册错误");
    // There is no WHERE clause, so users with other numbers keep their row in SYS_USER_TABLE but
    // lose their rights rows. The delete also clears the way for the inserts below, which do not
    // check for existing rows.
    if (!steps.Exec(rightsMessage, QStringLiteral("DELETE FROM SYS_RIGHT_TABLE")))
        return false;
    for (const TProgramPair &pair : EnrolRightPairs()) {
        // Four values fill ten columns: :D is bound once with kYes and used for all seven rights.
        // The loop runs 44 times, and a failure at any pair gives up the whole enrolment, not just
        // that pair.
        if (!steps.ExecValues(
                rightsMessage,
                QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, "
                               "ADD_RIGHT, EDIT_RIGHT, DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, "
                               "VERIFY_RIGHT, CURRENCY_RIGHT) "
                               "VALUES (:A, :B, :C, :D, :D, :D, :D, :D, :D, :D)"),
                {userId, pair.composeId, pair.programId, kYes}))
            return false;
    }

    // Default template names; one already there is kept as it is. Each name is a step of its
    // own: a failing one shows its message and the names after it are skipped, while what was
    // written before it (the company, the administrator and the names so far) stays.
    {
        // The block limits the progress window's lifetime: it is stopped and destroyed before the
        // outer commit, whose result is decided after it.
        TQXThread progress;
        progress.Caption = QStringLiteral("正在建立报表数据......");
        progress.SetProgressBar1(true);
        // The maximum is the full length of the list, counting names that already exist. Both
        // paths through the loop that go on to the next name therefore advance the position, and
        // the bar ends exactly at its maximum when no name fails.
        progress.SetMax1(int(EnrolTemplateNames().size()));
        progress.Start();
        progress.SetPosition1(0);
        int position = 0;
        for (const TTemplateName &t : EnrolTemplateNames()) {
            // The index comes first here, matching :A and :B of the SELECT, whereas the INSERT
            // below binds the id first. Swapping them would make the check miss existing rows.
            const QVariantList key{QString::fromUtf8(t.printIndex), QString::fromUtf8(t.printId)};
            const bool exists =
                GetSqlNumber(db,
                             QStringLiteral("SELECT Count(PRINT_ID) FROM SYS_PRINT_NAME_TABLE "
                                            "WHERE PRINT_INDEX = :A AND PRINT_ID = :B"),
                             key) > 0;
            if (exists) {
                progress.SetPosition1(++position);
                continue;
            }
            // The progress window goes before the failure's message shows.
            TTransactionSteps name;
            if (!name.Run(QStringLiteral("报表建立过程发生错误"), [&] {
                    if (ExecSql(db,
                                QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_ID, "
                                               "PRINT_INDEX, PRINT_NAME, PRINT_TYPE) "
                                               "VALUES (:A, :B, :C, :D)"),
                                {QString::fromUtf8(t.printId), QString::fromUtf8(t.printIndex),
                                 QString::fromUtf8(t.printName), QString::fromUtf8(t.printType)}))
                        return true;
                    // Run shows its message only after this lambda has returned false, so this is
                    // the last point at which the window can be closed ahead of it.
                    progress.Stop();
                    return false;
                }))
                break;
            name.Commit();
            progress.SetPosition1(++position);
        }
        // After a failed name this is the second Stop on the same object, as the lambda has
        // already called it; after a full pass it is the first.
        progress.Stop();
    }
    if (!steps.Commit())
        return false;

    // The globals change only after the commit has succeeded, so a false return leaves the
    // previous session values in place.
    IsAdministrator = true;
    CurrentUserName = userName;
    CurrentUserId = userId;
    CurrentImeName = ime;
    CurrentCompanyName = companyName;
    CurrentCompanyPhone = e.phone.trimmed();
    CurrentCompanyFax = e.fax.trimmed();
    CurrentCompanyAddress = e.address.trimmed();
    // TLogonForm::ButtonOKClick reads this same key back into CurrentImeName at a later logon, so
    // the two key names must match.
    WriteRegString(QStringLiteral("VAZiviImes"), ime);
    return true;
}

