#pragma once

#include "cellar/decoupageplats.h"
#include "core/dialogue.h"

#include <QList>
#include <QString>
#include <functional>

class CColorStaticST;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Changes one characteristic of one wine type (its TYPEVIN row, given by
// type and appellation), chosen by the mode: a free text in modes 1 to 5
// and 7, the associated dishes with a two-list picker in mode 6 (stored as
// the RelPlats text), the serving temperature as "min-max" in mode 8.
class CDMajType : public CDialogue {
    Q_OBJECT
public:
    enum Mode { Raisin = 1, Terroir, Caracteres, Millesimes, Superficie, Plats, Garde, Temperature };

    CDMajType(QWidget* parent, int mode, const QString& type, const QString& appellation);
    ~CDMajType() override;

    // The TYPEVIN column a mode writes, and its size.
    static QString Colonne(int mode);
    static int Taille(int mode);

    // Fills the all-dishes list with every dish of PLATS, in French order.
    virtual void InitListePlats();
    // Shows the dish names of the type's current RelPlats in the old value.
    virtual void RechercheCarac();

    // What the "Ajout d'un plat de référence" button runs (the dish
    // dialog, with this dialog as its parent); tests put a stand-in here.
    // An empty function brings the dish dialog back.
    static void FixeAjoutPlat(std::function<void(QWidget*)> f);

    CColorStaticST* m_AncienneValeur = nullptr; // 1249
    QLineEdit* m_pNouvelleValeur = nullptr;     // 1250
    QListWidget* m_ListePlats = nullptr;        // 1251, every dish
    QListWidget* m_ListeChoix = nullptr;        // 1253, the chosen dishes
    QPushButton* m_BAjouter = nullptr;          // 1020 "<<"
    QPushButton* m_BRetirer = nullptr;          // 1019 ">>"
    QPushButton* m_BNouveauPlat = nullptr;      // 1254
    QComboBox* m_CbTempMin = nullptr;           // 1257
    QComboBox* m_CbTempMax = nullptr;           // 1256
    QLabel* m_Icone = nullptr;                  // 1252
    QPushButton* m_BEnregistrer = nullptr;      // IDOK
    QPushButton* m_BAnnuler = nullptr;          // IDCANCEL

    QString m_NouvelleValeur;
    // SQL text of the dialog's last query.
    QString m_Requete;

public slots:
    void OnBnClickedAjouterplat();
    void OnBnClickedRetirerplat();
    void OnBnClickedNouveauplat();
    void OnBnClickedOk();

protected:
    // Loads the current value and arranges the controls for the mode;
    // false when the wine type cannot be read (after its box): the dialog
    // is then not shown (Rejected).
    bool OnInitDialog() override;

private:
    // The dish numbers of the chosen list that PLATS still holds, in list
    // order; false when PLATS could not be read.
    bool platsChoisis(QList<int>& numeros);

    int m_Mode;
    QString m_Type;
    QString m_Appellation;
    // The type's dishes as RechercheCarac read them.
    QList<PlatNomme> m_PlatsAssocies;
    QLabel* m_LabelDe = nullptr; // 1258
    QLabel* m_LabelA = nullptr;  // 1259
    QLabel* m_LabelNouvelle = nullptr;
    bool m_Charge = false;
};
