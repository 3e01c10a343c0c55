#pragma once
#include <QString>

// The company's telephone, fax and address for the whole run (COMPANY_PHONE, COMPANY_FAX and
// COMPANY_ADDRESS of the company row "G001"): read by the main window at start, refreshed
// after the company row is saved.
extern QString CurrentCompanyPhone;
extern QString CurrentCompanyFax;
extern QString CurrentCompanyAddress;
