#pragma once

#include "upgrade/dlgmiseajour.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVector>

// Quentrel: the dishes of "PLATS.csv" into PLATS, the estates of
// "DOMAINES.csv" into DOMAINES, then the characteristics of "TYPEVIN.csv"
// into the matching TYPEVIN rows. Run again, it keeps what is there: a dish,
// or an estate of a wine type, that the table holds already (whatever the
// case of its letters) is not added again, the dish lists point at the
// dishes already there, and a wine type that has any characteristic keeps
// them all. The lines of "TYPEVIN.csv" that name no wine type of the file
// are counted and told at the end; they are no error.
class CQuentrelDlg : public CDlgMiseAJour {
    Q_OBJECT
public:
    CQuentrelDlg();

protected:
    void MajFichiers() override;
    // One dish row, unless the dish is there already; false when it could
    // not be written (box shown).
    virtual bool MajBase(const QString& plat);
    // One estate row of a wine type, unless it is there already; false when
    // it could not be written.
    virtual bool MajDomaines(const QString& type, const QString& domaine);
    // The twelve fields of a line of "TYPEVIN.csv" into the last TYPEVIN row
    // of its type and appellation, when that row has no characteristic yet;
    // a line that names no row is counted and skipped. False when the line
    // is wrong or the row could not be written (box shown).
    virtual bool MajTypeVin(const QStringList& champs);

private:
    // The dish list of a line (tokens "*n," where n is a line of
    // "PLATS.csv") with the keys those lines received; false when it names
    // no such line.
    bool TraduitPlats(const QString& plats, QString* relPlats);

    // The key each line of "PLATS.csv" received or found, by line (from 0).
    QVector<QVariant> m_ClesPlats;
    // The keys of the dishes in PLATS by folded name; the estates in
    // DOMAINES as folded "type" + "\n" + "estate".
    QHash<QString, QVariant> m_PlatsConnus;
    QSet<QString> m_DomainesConnus;
    // The lines of "TYPEVIN.csv" that named no wine type.
    QList<int> m_LignesSansType;
};
