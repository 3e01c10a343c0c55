/*
 * Turns an exception that reached the application into at most two message boxes, chosen by its
 * type. AppExceptionHandler tests the types in turn and hands engine and conversion errors to a
 * branch of their own; the others show class name and message, or nothing. engineBranch looks the
 * error up in a fixed table, and shownFlag tells it whether the detailed box is still needed.
 */
#include "Fun/QXExceptionUnit.h"

#include "Fun/QXFun.h"
#include "platform/db/EngineError.h"
#include "platform/ui/Application.h"
#include "platform/base/Exceptions.h"


namespace {

// The engine errors that have a message of their own; they count only with native error 0.
struct KnownEngineError
{
    int code;
    int category;
    int subCode;
    const char *message;
};

// In each row the code is category * 256 + subCode, as in 38 * 256 + 1 = 9729. A new row needs all
// three right, since the lookup compares them all.
constexpr KnownEngineError knownEngineErrors[] = {
    {9729, 38, 1, "数据库主键重复"},
    {9734, 38, 6, "其它的数据库表中存在对该纪录的引用,纪录不能删除"},
    {10763, 42, 11, "数据已被其它用户修改,请重新查找刷新该记录,查看其它用户修改后的数据"},
    {10770, 42, 18, "数据库打开过程发生错误"},
    {10029, 39, 45, "数据太大,不能保存数据"},
    {10243, 40, 3, "有未关闭的数据表"},
};

// Set when the specific message of the current exception has been shown.
bool shownFlag = false;

QString classAndMessage(const std::exception &e)
{
    return base::exceptionClassName(e) + QLatin1Char(':') + base::exceptionMessage(e);
}

void engineBranch(const EDBEngineError &e)
{
    QString detail = QStringLiteral("ErrorCode:");
    QString taken;
    // Without entries there is no prompt, and the error box shows "ErrorCode:" with no numbers.
    // With several, only the first decides the message.
    if (e.errorCount() > 0) {
        const DBErrorEntry &entry = e.errors().first();
        detail += QStringLiteral(" (%1,%2,%3,%4)")
                      .arg(entry.errorCode)
                      .arg(entry.category)
                      .arg(entry.subCode)
                      .arg(entry.nativeError);
        taken = entry.message + QLatin1Char('\r');
        const KnownEngineError *known = nullptr;
        for (const KnownEngineError &k : knownEngineErrors) {
            if (k.code == entry.errorCode && k.category == entry.category &&
                k.subCode == entry.subCode && entry.nativeError == 0) {
                known = &k;
                break;
            }
        }
        if (known) {
            ShowPrompt(QString::fromUtf8(known->message));
            shownFlag = true;
        } else {
            ShowPrompt(QStringLiteral("数据库操作错误"));
        }
    }
    // A known error has had its own message by now; the codes and the engine's text are for the
    // rest.
    if (!shownFlag)
        ShowError(e.className() + QLatin1Char(':') + detail + QLatin1Char('\t') + taken);
    shownFlag = false;
}

void conversionBranch(const EConvertError &e)
{
    const QString message = e.message();
    QString text;
    // The test goes by the English wording, so a date message worded otherwise is shown unchanged.
    // A match gives "请按格式YYYY-MM-DD 输入日期".
    if (message.contains(QLatin1String("is not a valid date"))) {
        const QString separator = QStringLiteral("-"); // the program's date separator
        text = QStringLiteral("请按格式YYYY%1MM%1DD 输入日期").arg(separator);
    } else if (message.contains(
                   QLatin1String("Format '%d' invalid or incompatible with argument"))) {
        text = QStringLiteral("指定的格式与参数类型不匹配!");
    } else {
        text = message;
    }
    ShowPrompt(text);
}

} // namespace

void AppExceptionHandler(QObject *, const std::exception &e)
{
    // A flag still set would suppress the detailed box for an unknown engine error.
    shownFlag = false;
    try {
        // The first type that fits wins, so engine errors come before the more general
        // EDatabaseError; the other way round they could lose their codes and Chinese messages.
        if (auto *engine = dynamic_cast<const EDBEngineError *>(&e))
            engineBranch(*engine);
        else if (dynamic_cast<const EDatabaseError *>(&e))
            ShowError(classAndMessage(e));
        else if (auto *conversion = dynamic_cast<const EConvertError *>(&e))
            conversionBranch(*conversion);
        else if (dynamic_cast<const ERangeError *>(&e))
            ShowError(classAndMessage(e));
        else if (dynamic_cast<const EAbort *>(&e))
            return;
        else
            ShowError(classAndMessage(e));
    } catch (...) {
        // The last stop: a failing message box must not raise out of here.
        shownFlag = false;
    }
}

void InstallAppExceptionHandler()
{
    ui::Application::setExceptionHandler(AppExceptionHandler);
}
