#pragma once

#include "upgrade/dlgmiseajour.h"

#include <QVariant>
#include <QVector>

// Quentrel: the dishes of "PLATS.csv" into PLATS, the estates of
// "DOMAINES.csv" into DOMAINES, then the characteristics of "TYPEVIN.csv"
// into the matching TYPEVIN rows.
class CQuentrelDlg : public CDlgMiseAJour {
    Q_OBJECT
public:
    CQuentrelDlg();

protected:
    void MajFichiers() override;
    // One dish row; false when it could not be written (box shown).
    virtual bool MajBase(const QString& plat);
    // One estate row of a wine type; false when it could not be written.
    virtual bool MajDomaines(const QString& type, const QString& domaine);
    // One line of "TYPEVIN.csv" (twelve fields separated by ";") into the
    // last TYPEVIN row of its type and appellation; a line that names no row
    // is skipped. False when the line is wrong or the row could not be
    // written (box shown).
    virtual bool MajTypeVin(const QString& ligne);

private:
    // The dish list of a line (tokens "*n," where n is a line of
    // "PLATS.csv") with the keys those lines received; false when it names
    // no such line.
    bool TraduitPlats(const QString& plats, QString* relPlats);

    // The key each line of "PLATS.csv" received, by line (from 0).
    QVector<QVariant> m_ClesPlats;
};
