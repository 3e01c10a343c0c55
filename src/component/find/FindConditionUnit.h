#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;

// The relations of the find dialogs: the operator written in the condition and its caption.
struct TFindConnectTypeName
{
    QString Operator;
    QString Caption;
};
using TFindConnectNamearray = std::vector<TFindConnectTypeName>;

// The five relations the find dialogs offer.
TFindConnectNamearray StandardFindRelations();
// Whether an operator may stand in a condition: Like, =, <>, <=, >=, < or > (any case).
bool IsFindOperator(const QString &op);

// The window's picker for the value of a field, raised by the find dialogs. In: Value holds
// the text typed so far, ID is empty, FieldName names the field, Condition is empty. A picker
// that picked something leaves ID or Condition not empty and puts the text to show in Value:
// - ID: the picked key (a value: it is bound, never written into the SQL text);
// - Condition: SQL the program made, with its values bound: a whole condition (find kinds BS,
//   LBS), a template (BF: "*" stands for the comparison of the field, "@" ends the template
//   and fixes the relation to 等于), or what a key field is compared with (ES, ESB, ELS:
//   a column such as ENDPRODUCT_NUMBER). The tree pickers and phone conditions of the common
//   functions give their TSqlCondition here.
using TPopupWindowEvent =
    std::function<void(QString &Value, QString &ID, QString &FieldName, TSqlCondition &Condition)>;
// Fills the choice list of an S field; Value is the field's FieldName.
using TNoSElectSQLEvent = std::function<void(QString &Value, QComboBox *ComboBox)>;

enum TLanguage { GB, BIG5 };

// The editor a refused value sends the focus to.
enum class TFindEditor { None, Field, Relation, Text, Choice, Date, Year, Month, Logic };

// What the user chose and typed for one condition.
struct TFindValues
{
    QString Operator; // of the chosen relation, without a trailing blank
    QString Text;     // TextEdit
    QString Choice;   // ComboBox3
    QString Date;     // DateEdit
    QString Year;     // YearEdit
    QString Month;    // MonthEdit
    QString PopupValue;
    QString PopupID;
    TSqlCondition PopupCondition;
    // The FieldName of each of the window's field descriptions: a picked key of a number
    // field may name one of these columns, and no other.
    QStringList Columns;
};

// The list dialog writes two blanks after the operator, the one-condition dialog one.
enum class TFindStyle { List, Single };

struct TFindPiece
{
    // False: refused with Message, focus on Focus (Message empty: the kind builds nothing).
    bool Ok = false;
    QString Message;
    TFindEditor Focus = TFindEditor::None;
    TSqlCondition Piece;
    QString Display; // the value as the display line shows it
    // BF: 1 when the template fixed the relation (relation list disabled, item 1 selected),
    // 0 when it frees it; -1 leaves the relation list alone.
    int RelationLock = -1;
    // BF: the template cut at its "@", kept as the picker's condition from now on.
    bool TemplateCut = false;
    TSqlCondition Template;
};

// The condition piece of one field description for the chosen relation and values, with the
// checks of its find kind. Every typed, chosen or picked value is bound; the text holds only
// the field description's names, the operator and the program's own SQL.
TFindPiece BuildFindPiece(const TFieldsData &field, const TFindValues &values, TFindStyle style);

// A LIKE pattern that finds `text` anywhere (between "%"), or as a prefix: "%", "_" and "\"
// of the text stand for themselves (the condition says ESCAPE '\').
QString LikeContains(const QString &text);
QString LikePrefix(const QString &text);

// A value that should read as a number: integer or decimal, optional sign; blanks around.
bool ReadFindNumber(const QString &text, QVariant &number);

// Messages of the find dialogs.
namespace findmsg {
inline const QString NoField = QStringLiteral("必须有一个查找字段");
inline const QString NoRelation = QStringLiteral("必须有一个查找关系");
inline const QString NoValue = QStringLiteral("必须有一个查找的值");
inline const QString NoYear = QStringLiteral("必须有一个查找的年份");
inline const QString BadYear = QStringLiteral("错误的年份,正确的年份如2000年是:“2000”");
inline const QString NoMonth = QStringLiteral("必须有一个查找的月份");
inline const QString BadMonth = QStringLiteral("错误的月份,正确的月份如8月是:“08”");
inline const QString NoDate = QStringLiteral("必须有一个查找的日期");
inline const QString BadDate =
    QStringLiteral("错误的日期格式,正确的日期格式如2000年8月8日是:“2000-08-08”");
inline const QString NotPicked = QStringLiteral("必须从弹出的窗口里选择一个值");
inline const QString PickChanged = QStringLiteral("选择出来的值不能改变");
inline const QString NotNumber = QStringLiteral("查找的值必须是一个数字");
inline const QString NoLogic = QStringLiteral("必须有一个查找逻辑");
inline const QString NoConditions = QStringLiteral("没有查找表达式");
} // namespace findmsg
