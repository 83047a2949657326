#pragma once

#include "core/dialogue.h"

#include <QString>

class CColorStaticST;
class QComboBox;
class QPushButton;

// "Ajout d'une année" / "Modification d'une année": adds the vintage years
// missing after the last stored one, with the nine regions' ratings of the
// chosen year, or changes the nine ratings of a stored year. A save writes
// all its rows or none, then rebuilds the in-memory vintage table and
// refreshes page 3 (and page 2's rating of the shown vintage).
class CDAjoutAnnee : public CDialogue {
    Q_OBJECT
public:
    enum Mode { Ajout = 0, Modification = 1 };
    enum { NbRegions = 9 };

    CDAjoutAnnee(int mode, QWidget* parent = nullptr);
    ~CDAjoutAnnee() override;

    CColorStaticST* m_LabelAnnee = nullptr; // 1122
    QComboBox* m_CbAnnee = nullptr;         // 1166
    QComboBox* m_CbCote[NbRegions] = {};    // 1091 ... 1094, in the regions' order
    QPushButton* m_BEnregistrer = nullptr;  // IDOK
    QPushButton* m_BAnnuler = nullptr;      // IDCANCEL
    // SQL text of the dialog's last query.
    QString m_Requete;

public slots:
    void OnSelchangeCbannee();
    void OnOK();

protected:
    // Fills the year list for the mode.
    bool OnInitDialog() override;

private:
    // Write the rows of a save, all or none; false when the table could not
    // be opened (its box shown), else echec holds the text of the box to
    // show after the rollback ("" when all is written).
    bool ecritAjout(const QString& annee, const QStringList& cotes, QString& echec);
    bool ecritModification(const QString& annee, const QStringList& cotes, QString& echec);
    // Selects the rating item for a stored text.
    void selectionneCote(QComboBox* cb, const QString& cote);

    int m_Mode;
};
