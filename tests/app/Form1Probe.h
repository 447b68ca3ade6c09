#pragma once

#include "TForm1.h"

#include "report/ReportProject.h"

#include <stdexcept>
#include <string>

// The window tests' view of what the window keeps to itself: its report projects and engine,
// the details of the last print and the state of the updates.
struct Form1Probe {
    static ftp::FtpClient* FtpClient1(const TForm1& form) { return form.Updates->FtpClient1(); }
    static updates::Purpose FtpMode(const TForm1& form) { return form.Updates->FtpMode(); }
    static qint32 ServerPcVersion(const TForm1& form) { return form.Updates->ServerPcVersion(); }
    static report::ReportSystem& RvSystem1(const TForm1& form) { return *form.RvSystem1; }

    // The report project of that name ("RvProject4").
    static report::ReportProject& project(const TForm1& form, const char* name)
    {
        for (const TForm1::RowWidgets& row : form.rows_) {
            if (row.project && row.project->name() == QLatin1String(name))
                return *row.project;
        }
        throw std::invalid_argument(std::string("no report project ") + name);
    }

    // A detail of the last print by its name ("CustomerVin").
    static const QString& detail(const TForm1& form, const char* name)
    {
        const struct {
            const char* name;
            const QString TForm1::*variable;
        } details[] = {
            {"CustomerVin", &TForm1::CustomerVin},         {"CustomerBrand", &TForm1::CustomerBrand},
            {"CustomerModel", &TForm1::CustomerModel},     {"CustomerPlate", &TForm1::CustomerPlate},
            {"CustomerName", &TForm1::CustomerName},       {"CustomerSurname", &TForm1::CustomerSurname},
            {"WorkshopName", &TForm1::WorkshopName},       {"WorkshopAddress1", &TForm1::WorkshopAddress1},
            {"WorkshopAddress2", &TForm1::WorkshopAddress2}, {"WorkshopWebsite", &TForm1::WorkshopWebsite},
            {"WorkshopPhone", &TForm1::WorkshopPhone},     {"WorkshopEmail", &TForm1::WorkshopEmail},
        };
        for (const auto& detail : details) {
            if (std::string_view(name) == detail.name)
                return form.*detail.variable;
        }
        throw std::invalid_argument(std::string("no detail ") + name);
    }
};
