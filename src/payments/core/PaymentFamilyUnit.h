#pragma once
#include "Fun/QXStockUnit.h"

#include <QString>

// Payments to providers and receipts from clients are one design with two members. A member
// is a side table of names: its tables, columns, settings, captions, keys and messages. Every
// routine and window of src/payments takes the member and reads its names from here; only the
// differences that are behaviour (the client kind, the pick of a client) are code of their own.
enum class TPaymentFamily { Purchase, Sale };

struct TPaymentNames
{
    TPaymentFamily Family;
    TBillFamily Bills;             // the bill family whose paid amount the member writes

    // Record table and its columns; the spare columns are Stem + "_TEXT_FIELD1" and so on.
    QString Table;                 // QX_STOCK_PAY_MONEY_TABLE
    QString Stem;                  // STOCK_PAY
    QString RecordKey;             // STOCK_PAY_RECORD_ID
    QString ReturnColumn;          // STOCK_RETURN_MONEY (calculated refund)
    QString FieldTable;            // SYS_STOCK_PAY_MONEY_FIELD_TABLE

    // The partner: its table, its record key, its column stem ("PROVIDER_ID" = Partner + "_ID").
    QString PartnerTable;          // QX_PROVIDER_TABLE
    QString Partner;               // PROVIDER
    QString PartnerKey;            // PROVIDER_RECORD_ID
    QString RegionColumn;          // PROVIDER_REGION_ID
    QString RegionNameColumn;      // PROVIDER_REGION_NAME
    QString RegionTable;           // QX_PROVIDER_REGION_TABLE
    QString PartnerFieldTable;     // SYS_PROVIDER_FIELD_TABLE

    // The bill.
    QString BillTable;             // QX_STOCK_MASTER_TABLE
    QString BillTotal;             // BILL_STTAX_SHOULD_MONEY
    QString BillPaid;              // BILL_STOCK_PAY_MONEY
    QString BillOwed;              // BILL_STOCK_OWE_MONEY (calculated by the bill lists)
    QString BillFieldTable;        // SYS_STOCK_MASTER_FIELD_TABLE
    QString BillLineFieldTable;    // SYS_STOCK_DETAIL_FIELD_TABLE

    QString AttachmentStem;        // STOCK_MONEY: the payment's document rows

    // Settings and decimals keys.
    QString NumberingSetting;      // "采购付款编号"
    QString MoneyKey;              // "产品采购单据"
    QString PriceKey;              // "产品采购单价"

    // Rights.
    QString RightsGroup;           // "产品采购管理"
    QString RightsProgram;         // "产品采购付款管理"
    QString BillRightsProgram;     // "产品采购单据管理"

    // Words and captions.
    QString IdCaption;             // "付款编号"
    QString DateCaption;           // "付款日期"
    QString MoneyCaption;          // "付款金额"
    QString PartnerIdCaption;      // "厂商编号"
    QString PartnerNameCaption;    // "厂商名称"
    QString RegionCaption;         // "厂商区域"
    QString FindCaption;           // "产品采购付款"

    // Messages.
    QString PartnerMissing;        // "没有该厂商编号和厂商名称的厂商资料,错误的厂商编号或厂商名称"
    QString BillWriteFailed;       // "修改产品采购单里的已付金额发生错误"
    QString DocumentsFailed;       // "该付款记录的电子文档记录删除过程发生错误"
    QString NoDocumentsOfEmpty;    // "没有产品采购付款记录,不能有产品采购付款相关电子文档"
    QString ByBillRefusal;         // "是按采购单付款的,必须选择一个该从采购的厂商的采购单据"
    QString ChoosePartner;         // "必须选择一个厂商"
    QString ChooseRegion;          // "必须选择厂商区域"

    QString Column(const char *suffix) const { return Stem + QString::fromLatin1(suffix); }
    QString PartnerColumn(const char *suffix) const { return Partner + QString::fromLatin1(suffix); }
    // The receipt side keeps a client kind in real columns of the client table.
    bool HasPartnerKind() const { return Family == TPaymentFamily::Sale; }
    // The program-wide payment mode of the member ("采购付款方式" / "销售收款方式"), read by the
    // main window at creation and set by the settings window: 1 pays by bill, 0 hides.
    int Mode() const;
    bool ByBill() const { return Mode() == 1; }
};

const TPaymentNames &PaymentNames(TPaymentFamily family);

inline const QString kPaymentApproved = QString::fromUtf8("已审核");
inline const QString kPaymentNotApproved = QString::fromUtf8("未审核");
