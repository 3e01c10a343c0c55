-- Report templates: the template list and the tables that hold template streams.

-- Template list: report key, template id (file name in the database folder or key of a
-- template table), title and kind ("M" or "MD").
CREATE TABLE SYS_PRINT_NAME_TABLE (
    PRINT_INDEX VARCHAR(80),
    PRINT_ID VARCHAR(16),
    PRINT_NAME VARCHAR(80),
    PRINT_TYPE VARCHAR(2),
    EDIT_NAME VARCHAR(20),
    EDIT_DATE DATE,
    PRIMARY KEY (PRINT_INDEX, PRINT_ID)
);
CREATE INDEX SYS_PRINT_NAME_TABLE_BY_ID ON SYS_PRINT_NAME_TABLE (PRINT_ID);

-- Template streams kept in the database, by template id.
CREATE TABLE SYS_PRINT_EMPLOYEE_TABLE (
    PRINT_ID VARCHAR(16),
    PRINT_TABLE BLOB,
    PRIMARY KEY (PRINT_ID)
);

-- Template streams kept in the database, by template id.
CREATE TABLE SYS_PRINT_ENDPRODUCT_CHECK_TABLE (
    PRINT_ID VARCHAR(16),
    PRINT_TABLE BLOB,
    PRIMARY KEY (PRINT_ID)
);

-- Template streams kept in the database, by template id.
CREATE TABLE SYS_PRINT_STOCK_ENDPRODUCT_TABLE (
    PRINT_ID VARCHAR(16),
    PRINT_TABLE BLOB,
    PRIMARY KEY (PRINT_ID)
);

-- Template streams kept in the database, by template id.
CREATE TABLE SYS_PRINT_SELL_ENDPRODUCT_TABLE (
    PRINT_ID VARCHAR(16),
    PRINT_TABLE BLOB,
    PRIMARY KEY (PRINT_ID)
);

-- Template streams kept in the database, by template id.
CREATE TABLE SYS_PRINT_SHOW_SELL_CLIENT_TABLE (
    PRINT_ID VARCHAR(16),
    PRINT_TABLE BLOB,
    PRIMARY KEY (PRINT_ID)
);

-- Template streams kept in the database, by template id.
CREATE TABLE SYS_PRINT_SHOW_INTO_OUT_TABLE (
    PRINT_ID VARCHAR(16),
    PRINT_TABLE BLOB,
    PRIMARY KEY (PRINT_ID)
);

-- Template streams kept in the database, by template id.
CREATE TABLE SYS_PRINT_INTO_ENDPRODUCT_TABLE (
    PRINT_ID VARCHAR(16),
    PRINT_TABLE BLOB,
    PRIMARY KEY (PRINT_ID)
);

-- Template streams kept in the database, by template id.
CREATE TABLE SYS_PRINT_DATA_TABLE (
    PRINT_ID VARCHAR(16),
    PRINT_TABLE BLOB,
    PRIMARY KEY (PRINT_ID)
);

