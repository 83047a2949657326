#pragma once

#include "upgrade/dlgmiseajour.h"

#include <QSet>

// Mivorel: the countries of "PAYS.csv" into PAYS, then the country code "FR"
// for every wine type that has none. Run again, it keeps what is there: a
// country whose name or code the table holds already (whatever the case of
// their letters) is not added again, and a wine type keeps its code.
class CMivorelDlg : public CDlgMiseAJour {
    Q_OBJECT
public:
    CMivorelDlg();

protected:
    void MajFichiers() override;
    // One country row, unless the country is there already; false when it
    // could not be written (box shown).
    virtual bool MajPays(const QString& pays, const QString& nic);
    // "FR" into every TYPEVIN row without a code; true when it reached the
    // end of the table.
    virtual bool MajTypeVin();

private:
    // Folded names and codes of the countries in PAYS.
    QSet<QString> m_Noms;
    QSet<QString> m_Codes;
};
