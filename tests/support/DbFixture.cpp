/*
 * Opens the process-wide database inside the folder and alias file that the TempDataDir base has
 * already prepared, and closes it before the base removes that folder.
 */
#include "support/DbFixture.h"

#include "platform/db/Install.h"

DbFixture::DbFixture(Schema schema)
{
    db::Database &d = db::Database::instance();
    d.open(db::kAliasName);
    if (schema == WithSchema) {
        const db::InstallReport report = db::installSchema(d, QStringLiteral(DUZAZOR_SCHEMA_DIR));
        if (!report.missingTables.isEmpty())
            ADD_FAILURE() << "schema lacks tables: "
                          << report.missingTables.join(QStringLiteral(", ")).toStdString();
    }
}

DbFixture::~DbFixture()
{
    db::Database::instance().close();
}
