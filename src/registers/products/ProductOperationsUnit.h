#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The register's writes beyond its own row edits: moving a product to another type with the
// copies of its type code, and deleting products with their description and attachments.

// A product as the other tables match it: its record id and its code, name and standard.
struct TProductKey
{
    QString RecordId, Id, Name, Standard;
};

// The tables that keep a copy of a product's type code, in the order the move rewrites them.
const QStringList &ProductTypeCopyTables();

// Moves one product to `typeId`: its row and the type code of its in/out lines, ledger rows,
// sale lines, stock counts and purchase lines (matched on code, name and standard), all in
// one transaction. False (with its message, nothing changed) when a copy's statement is
// refused; a refused product row raises the engine's error, nothing changed.
bool MoveProductToType(const TProductKey &product, const QString &typeId);

// Whether a line of a warehouse in/out bill names the product.
bool ProductHasInOutLines(const TProductKey &product);

// Deletes the products with their descriptions and attachments in one transaction; the file
// copies go after the commit. The batch delete (`batch`) keeps a product that has in/out lines
// and removes the description after the attachments (one product: before them). The
// record ids deleted (none when a step failed: its message is shown and nothing changed; a
// refused delete of a product row itself raises the engine's error, nothing changed).
// `progress` is told the product number (from 1) before each product is looked at.
struct TProductDeleteResult
{
    bool Ok = false;
    QStringList Deleted;
};
TProductDeleteResult DeleteProducts(const std::vector<TProductKey> &products, bool batch,
                                    const std::function<void(int)> &progress = {});
