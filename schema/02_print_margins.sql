-- Report margins per report component (in the report's units).

CREATE TABLE SYS_PRINT_TABLE (
    PRINT_NAME VARCHAR(60),
    TOP_MARGIN FLOAT,
    BUTTOM_MARGIN FLOAT,
    LEFT_MARGIN FLOAT,
    RIGHT_MARGIN FLOAT,
    PRIMARY KEY (PRINT_NAME)
);

