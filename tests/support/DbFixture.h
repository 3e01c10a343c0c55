#pragma once
#include "platform/db/Database.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

// A fresh data folder with the database of the alias "ViroZoro" opened on it as the process's
// one connection; optionally with the program's tables installed from schema/. The database
// is closed when the object goes.
class DbFixture : public TempDataDir
{
public:
    enum Schema { Empty, WithSchema };
    explicit DbFixture(Schema schema = Empty);
    ~DbFixture();

    db::Database &db() { return db::Database::instance(); }
};

// GoogleTest base for tests on an empty fresh database: `db` is the open connection.
class DbTest : public ::testing::Test
{
protected:
    DbFixture fixture;
    db::Database &db = fixture.db();
};

// The same with the program's tables installed.
class SchemaDbTest : public ::testing::Test
{
protected:
    DbFixture fixture{DbFixture::WithSchema};
    db::Database &db = fixture.db();
};
