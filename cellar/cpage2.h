#pragma once

#include "core/pageonglet.h"

#include <QString>

class CColorStaticST;
class CMonEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

// Page "Ajout de bouteilles" of the tab sheet: the user describes a new
// purchase (country, wine type and appellation, name, growth, owner,
// vintage, bottles, amount, date, keeping, size, image) and records it.
// While the user chooses, the page shows the vintage rating of the type's
// region, the standard keeping of the type and the price of one bottle.
class CPage2 : public CPageOnglet {
    Q_OBJECT
public:
    explicit CPage2(QWidget* parent = nullptr);
    ~CPage2() override;

    // Fills the type and growth lists; the growth and appellation entry
    // calls it after adding a row.
    void OnMAJCB();
    // After a restore: the lists of countries, types, appellations, growths
    // and estates show what the file now holds (nothing while it is closed).
    void BaseRemplacee() override;
    // After a change to what the page offers or shows: the lists of types
    // and appellations, of growths and of estates offer what the cellar now
    // holds, the choices made (and the name typed) kept while they are
    // still there; the standard keeping and the vintage rating show as
    // they are now stored.
    void SuitChangement(Changement c) override;
    // Standard keeping of the chosen type and appellation, the keeping item
    // it preselects, and the estates of the type in the name list.
    virtual void RechercheAnnedeGardepourVin();

    // The image chosen for the next purchase recorded ("" for none).
    const QString& CheminImage() const { return m_CheminImage; }

    QComboBox* m_CbPays = nullptr;
    QComboBox* m_CbVin = nullptr;
    QComboBox* m_CbAppellation = nullptr;
    QComboBox* m_CbNom = nullptr;
    QComboBox* m_CbCru = nullptr;
    QComboBox* m_CbMillesime = nullptr;
    QComboBox* m_CbGarde = nullptr;
    QComboBox* m_CbContenance = nullptr;
    QLineEdit* m_Proprietaire = nullptr;
    QLineEdit* m_NbBouteilles = nullptr;
    QLineEdit* m_Montant = nullptr;
    CMonEdit* m_PrixBouteille = nullptr;
    QLineEdit* m_Jour = nullptr;
    QLineEdit* m_Mois = nullptr;
    QLineEdit* m_Annee = nullptr;
    CColorStaticST* m_CoteAnnee = nullptr;
    CColorStaticST* m_GardeStandard = nullptr;
    QPushButton* m_BImage = nullptr;
    QPushButton* m_BEnreg = nullptr;

    // Country code of the country last chosen.
    QString m_Nic = QStringLiteral("FR");
    // The SQL text of the page's last query.
    QString m_Requete;

public slots:
    void OnSelchangeCbvin();
    void OnCbnSelchangeCbpays();
    void OnCbnSelchangeCbmillesime();
    void OnEnChangeEmontant();
    void OnEnChangeEnbr();
    void OnBnClickedBimage();
    // Records the purchase described on the page.
    void OnBenreg();

protected:
    bool OnInitDialog() override;

private:
    void creeControles();
    bool rempliPays();
    // The type list as it was last made: the types of the country m_Nic,
    // or every type. False when the query cannot be opened.
    bool rempliTypes(const QString& label);
    // The appellations of the chosen type. False when the query cannot be
    // opened.
    bool rempliAppellations(const QString& label);
    // The type and appellation lists made again, their choices kept while
    // they are still there.
    void suitTypes();
    // The growth list from CRUS after its empty item, `choisi` chosen when
    // it is listed, the empty item otherwise. False when the query cannot
    // be opened (the list then stays as it was).
    bool rempliCrus(const QString& label, const QString& choisi);
    // The standard keeping of the chosen type and appellation shown; with
    // `preselectionne`, the keeping item it preselects chosen too. False
    // when the query cannot be opened.
    bool litGardeStandard(const QString& label, bool preselectionne);
    // The estates of the chosen type in the name list. False when the query
    // cannot be opened.
    bool rempliDomaines(const QString& label);
    void afficheCoteAnnee();
    void affichePrixBouteille();

    QString m_CheminImage;
    // Whether the type list holds the types of a country (one was chosen)
    // or every type (as the page starts).
    bool m_TypesDuPays = false;
};

// Page 2 from the making of its window until the page is destroyed; null
// outside that time.
extern CPage2* g_pPage2;
