#pragma once
// The print preview's print through the print dialog onto the program's PDF output, and the
// text of a PDF as pdftotext reads it back.
#include "report/preview/PreviewFormUnit.h"
#include "support/WidgetHelpers.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include <gtest/gtest.h>

// What the print dialog offered: its printer choice and the file it was preset to write.
struct TPdfDialogSeen
{
    bool shown = false;
    QStringList printers;
    QString presetFile;
};

// Answers the print dialog about to show: the PDF file becomes `pdf` and the dialog is
// accepted.
inline void AcceptPrintDialogToPdf(const QString &pdf, TPdfDialogSeen &seen)
{
    testhelpers::whenModalShownAs<QPrintDialog>([&seen, pdf](QPrintDialog *dialog) {
        seen.shown = true;
        if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers")))
            for (int i = 0; i < printers->count(); ++i)
                if (!printers->itemText(i).isEmpty())
                    seen.printers << printers->itemText(i);
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        if (!file) {
            ADD_FAILURE() << "the print dialog has no file name";
            dialog->reject();
            return;
        }
        seen.presetFile = file->text();
        file->setText(pdf);
        dialog->accept();
    });
}

// In the preview about to show: its print button, the print dialog answered onto `pdf`, then
// the preview closed. `pages` gets the preview's page count.
inline void PrintPreviewToPdf(const QString &pdf, TPdfDialogSeen &seen, int *pages = nullptr)
{
    QFile::remove(pdf);
    testhelpers::whenModalShownAs<TPreviewForm>([&seen, pdf, pages](TPreviewForm *preview) {
        if (pages)
            *pages = preview->PageCount();
        AcceptPrintDialogToPdf(pdf, seen);
        preview->Button_Print->click();
        preview->Button_Close->click();
    });
}

// The text of a PDF, its lines laid out as on the page (empty when pdftotext is missing or
// fails).
inline QString PdfText(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page of a PDF (empty when pdftotext is missing or fails).
inline QString PdfPageText(const QString &pdf, int page)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                         QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// True when one line of a PDF's text holds all of `parts`, in this order.
inline bool PdfLineHolds(const QString &text, const QStringList &parts)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        qsizetype at = 0;
        bool all = true;
        for (const QString &part : parts) {
            at = line.indexOf(part, at);
            if (at < 0) {
                all = false;
                break;
            }
            at += part.size();
        }
        if (all)
            return true;
    }
    return false;
}

// The title in a PDF's document information, as pdfinfo reads it (empty without the tool).
inline QString PdfTitle(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {pdf});
    if (!process.waitForFinished(60000))
        return {};
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    return {};
}
