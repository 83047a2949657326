#pragma once

#include "core/pageonglet.h"

#include <QString>

class CColorStaticST;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

// Page 5 of the sheet, "Bibliothéque": the library of wine types. The list
// holds every TYPEVIN row by type and appellation; the characteristics of
// the row last selected are shown beside it, each with its "M.A.J" button
// opening the characteristic dialog on it. A click on the "Vignoble" or
// "Nom du Vin" header sorts the list in French order.
class CPage5 : public CPageOnglet {
    Q_OBJECT
public:
    explicit CPage5(QWidget* parent = nullptr);
    ~CPage5() override;

    enum Colonne { ColType, ColAppellation, ColGarde, NbColonnes };

    // Reads the selected type's characteristics from TYPEVIN and shows them.
    void RechercheCarac();
    // Sorts the list by a column (types or appellations, ascending); any
    // other column leaves the order as it is.
    void TrieListe(int colonne);

    // The row last selected (empty until one has been).
    QString m_TypeSelectionne;
    QString m_AppellationSelectionnee;
    // SQL text of the page's last query.
    QString m_Requete;
    // The column the list was last sorted by (-1: the order of TYPEVIN).
    int m_ColonneTri = -1;
    // Texts exchanged with the area, temperature and country controls.
    QString m_Superficie;
    QString m_Temperature;
    QString m_Pays;

    QTreeWidget* m_ListeType = nullptr;       // 1235
    QListWidget* m_ListeRaisin = nullptr;     // 1237
    QListWidget* m_ListeTerroir = nullptr;    // 1240
    QListWidget* m_ListeCaracteres = nullptr; // 1241
    QListWidget* m_ListeMillesimes = nullptr; // 1242
    QLineEdit* m_pSuperficie = nullptr;       // 1227
    CColorStaticST* m_Garde = nullptr;        // 1239
    QLineEdit* m_pTemperature = nullptr;      // 1228
    QLabel* m_pPays = nullptr;                // 1275
    CColorStaticST* m_Plats = nullptr;        // 1243
    QPushButton* m_BPlatVin = nullptr;        // 1244

public slots:
    void OnLvnItemchangedListtype();
    void OnBnClickedMajraisin();
    void OnBnClickedMajterroir();
    void OnBnClickedMajcaracteres();
    void OnBnClickedMajmillesimes();
    void OnBnClickedMajsuperficie();
    void OnBnClickedMajplats();
    void OnBnClickedMajgarde();
    void OnBnClickedMajtemperature();
    void OnBnClickedBplatvin();

    // After a restore: the types of the file now open, nothing selected.
    void BaseRemplacee() override;
    // After a wine type was added or changed: the list holds what TYPEVIN
    // now holds, in the order last chosen; the row selected stays selected
    // while it is there, else nothing of it stays shown. After a dish was
    // added or renamed, the dishes shown read as they are now named.
    void SuitChangement(Changement c) override;

protected:
    bool OnInitDialog() override;

private:
    // The type list, from TYPEVIN.
    void rempliTypes();
    // No type selected, no characteristic shown.
    void oublieType();
    // Runs the characteristic dialog in a mode on the selected type.
    void majCarac(int mode);
    void montreTextes();
};
