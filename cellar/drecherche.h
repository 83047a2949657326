#pragma once

#include "core/dialogue.h"

#include <QIcon>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

class CColorStaticST;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeView;
namespace ColonnesAchat {
class ModeleAchats;
}

// "Recherche d'un vin": finds purchases either by criteria (wine type,
// appellation, growth, bottle size, a range of vintages, in any combination)
// or by one dish alone, and lists them; a double-click on a purchase opens
// the rack view on it ("Visualisation"). Reads the database only.
//
// Every criterion list holds an empty item first: no selection or that
// item means the criterion is not used. The dish list carries each dish's
// key (PLATS.IndexPlats) as its item data, so that two dishes of one name
// stay two dishes.
class CDRecherche : public CDialogue {
    Q_OBJECT
public:
    explicit CDRecherche(QWidget* parent = nullptr);
    ~CDRecherche() override;

    // One dish as read from PLATS.
    struct EnrPlat {
        int IndexPlats = 0;
        QString Plat;
    };

    // The criteria of a search: empty texts and a vintage of 0 are not used.
    struct Criteres {
        QString type, appellation, cru, contenance;
        int anneeDebut = 0, anneeFin = 0;
    };
    // The query of a criteria search and its bound values, in the order of
    // the columns the result list reads (then TYPEVIN.Etat); vintage bounds
    // count the years themselves. A type is matched by the keys of its wine
    // types (TypesDe); without them it matches no purchase. An empty text
    // when those keys cannot be read (the box has been shown).
    static QString RequeteCriteres(const Criteres& c, QVariantList* valeurs);
    // The keys of the wine types of that name, whatever the case of its
    // letters, in key order; nothing when the table cannot be read (its box
    // has been shown).
    static std::optional<QVariantList> TypesDe(const QString& type);
    // The purchases of the wine types whose keys the one bound value lists
    // as a JSON array, in purchase order (the dish search).
    static QString RequetePlats();
    // That array for the wine types that go with the dish, in key order;
    // nothing when the table cannot be read (its box has been shown).
    static std::optional<QString> TypesDuPlat(int indexPlats);

    // The dish list and m_TablePlats.
    virtual void OnInitPlats();
    // The type and growth lists.
    virtual void OnMAJCB();

    // The key of the purchase last clicked, as decimal text ("" = none).
    QString m_IndexVin;
    QVector<EnrPlat> m_TablePlats;
    int m_NbPlats = 0;
    // The SQL text of the last query.
    QString m_Requete;

    // The controls (objectName = member name).
    QComboBox* m_CbVin = nullptr;                    // 1164 type
    QComboBox* m_CbAppellation = nullptr;            // 1161
    QComboBox* m_CbCru = nullptr;                    // 1150
    QComboBox* m_CbContenance = nullptr;             // 1114
    QComboBox* m_CbAnneeDebut = nullptr;             // 1056
    QComboBox* m_CbAnneeFin = nullptr;               // 1057
    QComboBox* m_CbPlats = nullptr;                  // 1261
    CColorStaticST* m_Titre = nullptr;               // 1068
    QTreeView* m_Liste = nullptr;                    // 1216
    ColonnesAchat::ModeleAchats* m_Modele = nullptr; // its rows
    QLineEdit* m_EIndexVin = nullptr;                // 1139, hidden
    QPushButton* m_BRecherche = nullptr;             // 1215
    QPushButton* m_BInit = nullptr;                  // 1217
    QPushButton* m_BQuitter = nullptr;               // 2
    QVector<QIcon> m_ImageList;

public slots:
    void OnBrecherche();
    void OnBinitialisation();
    void OnSelchangeCbvin();
    // Stores the key of the last selected row in list order (kept when no
    // row is selected).
    void OnClickList1();
    // Opens the rack view on the stored key.
    void OnDblclkList1();

protected:
    // Fills the lists; false when it ended early.
    bool OnInitDialog() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void rechercheCriteres(const QString& type, const QString& appellation, const QString& cru,
                           const QString& contenance, const QString& debut, const QString& fin);
    void recherchePlat(int indexPlats);
};
