#pragma once

#include "upgrade/dlgmiseajour.h"

// Mivorel: the countries of "PAYS.csv" into PAYS, then the country code "FR"
// for every wine type.
class CMivorelDlg : public CDlgMiseAJour {
    Q_OBJECT
public:
    CMivorelDlg();

protected:
    void MajFichiers() override;
    // One country row; false when it could not be written (box shown).
    virtual bool MajPays(const QString& pays, const QString& nic);
    // "FR" into every TYPEVIN row; true when it reached the end of the table.
    virtual bool MajTypeVin();
};
