#!/usr/bin/env python3
"""Writes the .sql files of the four table families that share one shape:
the per-window grid layout tables, the value-list tables, the field configuration
tables and the attachment tables. Run it from anywhere after changing a list below;
the installer reads only the .sql files it writes."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = "-- Written by make_families.py; edit the lists there and run it again.\n\n"

# Per-user grid column layouts, one table per window (or group of windows).
GRID_LAYOUT_TABLES = """
SYS_CLIENT_DBGRID_TABLE SYS_CLIENT_ENDPRODUCT_TABLE SYS_EMPLOYEE_DBGRID_TABLE
SYS_ENDPRODUCT_CHECK_TABLE SYS_ENDPRODUCT_COST_MONTH_TABLE SYS_ENDPRODUCT_NAME_TABLE
SYS_INTO_OUT_BILL_SUM_TABLE SYS_INTO_OUT_DETAIL_TABLE SYS_INTO_OUT_MASTER_TABLE
SYS_INTO_OUT_QUERY_TABLE SYS_INTO_OUT_SUM_TABLE SYS_PROVIDER_DBGRID_TABLE
SYS_PROVIDER_ENDPRODUCT_TABLE SYS_SELECT_CLIENT_DEMAND_TABLE SYS_SELECT_CLIENT_FILE_TABLE
SYS_SELECT_CLIENT_PICTURE_TABLE SYS_SELECT_CLIENT_TABLE SYS_SELECT_CLIENT_TRUCK_TABLE
SYS_SELECT_EMPLOYEE_FILE_TABLE SYS_SELECT_EMPLOYEE_PICTURE_TABLE SYS_SELECT_ENDPRODUCT_CHECK_TABLE
SYS_SELECT_ENDPRODUCT_FILE_TABLE SYS_SELECT_ENDPRODUCT_NAME_TABLE SYS_SELECT_ENDPRODUCT_PICTURE_TABLE
SYS_SELECT_INTO_OUT_FILE_TABLE SYS_SELECT_PDEMAND_FILE_TABLE SYS_SELECT_PROVIDER_DEMAND_TABLE
SYS_SELECT_PROVIDER_FILE_TABLE SYS_SELECT_PROVIDER_PICTURE_TABLE SYS_SELECT_PROVIDER_TABLE
SYS_SELECT_PROVIDER_TRUCK_TABLE SYS_SELECT_PTRUCK_FILE_TABLE SYS_SELECT_SELL_FILE_TABLE
SYS_SELECT_SELL_MONEY_TABLE SYS_SELECT_STOCK_FILE_TABLE SYS_SELECT_STOCK_MONEY_TABLE
SYS_SELL_CLIENT_SUM_TABLE SYS_SELL_ENDPRODUCT_DETAIL_TABLE SYS_SELL_ENDPRODUCT_TABLE
SYS_SELL_MONEY_SUM_TABLE SYS_SELL_PAY_MONEY_TABLE SYS_SELL_REGION_QUERY_TABLE
SYS_SELL_TYPE_QUERY_TABLE SYS_SELL_TYPE_SUM_TABLE SYS_SHOW_CLIENT_ENDPRODUCT_TABLE
SYS_SHOW_CLIENT_GIFT_TABLE SYS_SHOW_GIFT_NAME_TABLE SYS_SHOW_INTO_OUT_TABLE
SYS_SHOW_PROVIDER_ENDPRODUCT_TABLE SYS_SHOW_SELL_CLIENT_TABLE SYS_SHOW_SELL_ENDPRODUCT_TABLE
SYS_SHOW_SELL_MONEY_TABLE SYS_SHOW_STOCK_ENDPRODUCT_TABLE SYS_SHOW_STOCK_MONEY_TABLE
SYS_SHOW_STOCK_PROVIDER_TABLE SYS_STOCK_ENDPRODUCT_DETAIL_TABLE SYS_STOCK_ENDPRODUCT_TABLE
SYS_STOCK_MONEY_SUM_TABLE SYS_STOCK_PAY_MONEY_TABLE SYS_STOCK_PROVIDER_SUM_TABLE
SYS_STOCK_REGION_QUERY_TABLE SYS_STOCK_TYPE_QUERY_TABLE SYS_STOCK_TYPE_SUM_TABLE
""".split()

# Value lists of the spare text fields: (table stem, value column stem, n, widths by n).
# A value column is as wide as the spare field it serves.
def widths(count, long_from=None):
    return {n: (160 if long_from and n >= long_from else 50) for n in range(1, count + 1)}

VALUE_LISTS = [
    ("EMPLOYEE", "EMPLOYEE_TEXT_FIELD", widths(12, 11)),
    ("ENDPRODUCT", "ENDPRODUCT_TEXT_FIELD", widths(6, 5)),
    ("CLIENT", "CLIENT_TEXT_FIELD", widths(6, 6)),
    ("PROVIDER", "PROVIDER_TEXT_FIELD", widths(6, 6)),
    ("STOCK_BILL", "BILL_TEXT_FIELD", widths(4, 4)),
    ("STOCK", "STOCK_TEXT_FIELD", widths(2)),
    ("SELL_BILL", "BILL_TEXT_FIELD", widths(4, 4)),
    ("SELL", "SELL_TEXT_FIELD", widths(2)),
    ("BILL", "BILL_TEXT_FIELD", widths(4, 4)),
    ("DETAIL", "DETAIL_TEXT_FIELD", widths(2)),
    ("STOCK_PAY", "STOCK_PAY_TEXT_FIELD", widths(4)),
    ("SELL_PAY", "SELL_PAY_TEXT_FIELD", widths(4)),
    ("PTRUCK", "TRUCK_TEXT_FIELD", widths(12, 11)),
    ("PDEMAND", "DEMAND_TEXT_FIELD", widths(12, 11)),
    ("CTRUCK", "TRUCK_TEXT_FIELD", widths(12, 11)),
    ("CDEMAND", "DEMAND_TEXT_FIELD", widths(12, 11)),
    ("PENDPRODUCT", "ENDPRODUCT_TEXT_FIELD", widths(3)),
    ("CENDPRODUCT", "ENDPRODUCT_TEXT_FIELD", widths(3)),
]

# Field configuration tables: one row per column of the entity that is in use.
FIELD_LAYOUT_TABLES = """
SYS_EMPLOYEE_FIELD_TABLE SYS_CLIENT_FIELD_TABLE SYS_ENDPRODUCT_FIELD_TABLE
SYS_PROVIDER_FIELD_TABLE SYS_PROVIDER_TRUCK_FIELD_TABLE SYS_PROVIDER_DEMAND_FIELD_TABLE
SYS_CLIENT_TRUCK_FIELD_TABLE SYS_CLIENT_DEMAND_FIELD_TABLE
SYS_PENDPRODUCT_FIELD_TABLE SYS_CENDPRODUCT_FIELD_TABLE
SYS_STOCK_MASTER_FIELD_TABLE SYS_STOCK_DETAIL_FIELD_TABLE
SYS_SELL_MASTER_FIELD_TABLE SYS_SELL_DETAIL_FIELD_TABLE
SYS_INTO_OUT_MASTER_FIELD_TABLE SYS_INTO_OUT_DETAIL_FIELD_TABLE
SYS_STOCK_PAY_MONEY_FIELD_TABLE SYS_SELL_PAY_MONEY_FIELD_TABLE
""".split()

# Attachments: (owner stem, owner key column, has a picture table).
ATTACHMENT_OWNERS = [
    ("EMPLOYEE", "EMPLOYEE_RECORD_ID", True),
    ("ENDPRODUCT", "ENDPRODUCT_RECORD_ID", True),
    ("PROVIDER_PQUOTE", "PROVIDER_QUOTE_ID", True),
    ("CPQUOTE", "CLIENT_QUOTE_ID", True),
    ("PROVIDER", "PROVIDER_RECORD_ID", True),
    ("PTRUCK", "TRUCK_RECORD_ID", True),
    ("PDEMAND", "DEMAND_RECORD_ID", True),
    ("CLIENT", "CLIENT_RECORD_ID", True),
    ("CTRUCK", "TRUCK_RECORD_ID", True),
    ("CDEMAND", "DEMAND_RECORD_ID", True),
    ("STOCK", "BILL_RECORD_ID", False),
    ("SELL", "BILL_RECORD_ID", False),
    ("STOCK_MONEY", "STOCK_PAY_RECORD_ID", False),
    ("SELL_MONEY", "SELL_PAY_RECORD_ID", False),
    ("INTO_OUT", "BILL_RECORD_ID", False),
]


def grid_layouts():
    out = [HEADER,
           "-- Per-user grid column layouts: width (pixels) and position (0-based) of each\n"
           "-- column, per user, window form name, grid component and field. Every window\n"
           "-- names its table; several windows may share one, told apart by FORM_NAME.\n\n"]
    for t in GRID_LAYOUT_TABLES:
        out.append(
            f"CREATE TABLE {t} (\n"
            "    USE_ID VARCHAR(10),\n"
            "    FORM_NAME VARCHAR(50),\n"
            "    DBGRID_NAME VARCHAR(30),\n"
            "    FIELD_NAME VARCHAR(30),\n"
            "    FIELD_WIDTH INTEGER,\n"
            "    FIELD_ORDER INTEGER,\n"
            "    PRIMARY KEY (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME)\n"
            ");\n"
            f"CREATE INDEX {t}_BY_FORM ON {t} (FORM_NAME, DBGRID_NAME);\n\n")
    return "".join(out)


def value_lists():
    out = [HEADER,
           "-- Value lists of the spare text fields: values typed before, offered again by the\n"
           "-- list button of the edit windows and by the pickers of the find dialogs.\n\n"]
    for stem, column, by_n in VALUE_LISTS:
        for n, width in by_n.items():
            t = f"QX_{stem}_TEXT_FIELD{n}_TABLE"
            c = f"{column}{n}"
            out.append(
                f"CREATE TABLE {t} (\n"
                f"    {c} VARCHAR({width}),\n"
                "    EDIT_NAME VARCHAR(20),\n"
                "    EDIT_DATE DATE,\n"
                "    CREATE_NAME VARCHAR(20),\n"
                "    CREATE_DATE DATE,\n"
                f"    PRIMARY KEY ({c})\n"
                ");\n\n")
    return "".join(out)


def field_layouts():
    out = [HEADER,
           "-- Field configuration of each entity with spare columns: which column is in use,\n"
           "-- its caption, type, widths, input mode, sort flag and edit-window slot.\n\n"]
    for t in FIELD_LAYOUT_TABLES:
        out.append(
            f"CREATE TABLE {t} (\n"
            "    FIELD_NAME VARCHAR(30),\n"
            "    FIELD_DISPLAY_NAME VARCHAR(20),\n"
            "    FIELD_TYPE VARCHAR(10),\n"
            "    FIELD_WIDTH INTEGER,\n"
            "    FIELD_DISPLAY_WIDTH INTEGER,\n"
            "    FIELD_FIND_TYPE VARCHAR(10),\n"
            "    FIELD_ORDER_TYPE VARCHAR(10),\n"
            "    FIELD_ORDER INTEGER,\n"
            "    PRIMARY KEY (FIELD_NAME)\n"
            ");\n"
            f"CREATE INDEX {t}_BY_ORDER ON {t} (FIELD_ORDER);\n\n")
    return "".join(out)


def attachments():
    out = [HEADER,
           "-- Documents and pictures attached to records: one row per attachment, the file\n"
           "-- itself lies in the data folder under the row's record id.\n\n"]
    for stem, owner, pictures in ATTACHMENT_OWNERS:
        kinds = [("FILE", "FILE")] + ([("PICTURE", "PICTURE")] if pictures else [])
        for kind, prefix in kinds:
            t = f"QX_{stem}_MASTER_{kind}_TABLE"
            out.append(
                f"CREATE TABLE {t} (\n"
                f"    {owner} VARCHAR(16),\n"
                f"    {prefix}_RECORD_ID VARCHAR(16),\n"
                f"    {prefix}_TITLE_NAME VARCHAR(255),\n"
                f"    {prefix}_ORDER INTEGER,\n"
                "    NOTE VARCHAR(255),\n"
                "    EDIT_NAME VARCHAR(20),\n"
                "    EDIT_DATE DATE,\n"
                "    CREATE_NAME VARCHAR(20),\n"
                "    CREATE_DATE DATE,\n"
                f"    PRIMARY KEY ({owner}, {prefix}_RECORD_ID)\n"
                ");\n")
            # Every table: a record id is looked up across all of them before it is used.
            out.append(f"CREATE INDEX {t}_BY_RECORD ON {t} ({prefix}_RECORD_ID);\n")
            out.append("\n")
    return "".join(out)


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    assert len(GRID_LAYOUT_TABLES) == 63
    assert sum(len(w) for _, _, w in VALUE_LISTS) == 110
    write("02_grid_layouts.sql", grid_layouts())
    write("03_value_lists.sql", value_lists())
    write("04_field_layouts.sql", field_layouts())
    write("25_attachments.sql", attachments())
