#pragma once

#include "core/pageonglet.h"

#include <QList>
#include <QString>
#include <QVariantList>

class CColorStaticST;
class QComboBox;
class QLineEdit;
class QPushButton;

// Page 4 of the sheet, "Stat sur la Cave": for the red, white and "rosé and
// others" groups, the bottles bought, the bottles left, the money spent and
// the price of a bottle, over the whole cellar or one vintage, and per group
// over one growth. Recomputed over the whole cellar each time the page is
// shown. Its button lists the wines to drink.
class CPage4 : public CPageOnglet {
    Q_OBJECT
public:
    explicit CPage4(QWidget* parent = nullptr);
    ~CPage4() override;

    // The colour groups, in the page's order.
    enum Groupe { Rouge, Blanc, Rose, NbGroupes };

    // Fills the group fields. Modes: 1 all groups over the cellar; 2, 3, 4
    // the red, white or rosé group over one growth; 5 all groups over one
    // vintage; 6 the red group over one growth and one vintage. A growth
    // group counts the vintage too when one is given, whatever its colour.
    void RempliStats(int mode, const QString& annee, const QString& cru);
    // The query of a mode and its bound values.
    static QString Requete(int mode, const QString& annee, const QString& cru, QVariantList* valeurs);

    // The text of the first item of the period list.
    static QString ToutesLesAnnees();

    // The controls (objectName = control number).
    QComboBox* m_CbPeriode = nullptr;  // 1165
    CColorStaticST* m_Total = nullptr; // 1085
    QPushButton* m_BAboire = nullptr;  // 1109
    struct Champs {
        QComboBox* cru = nullptr;
        QLineEdit* achetees = nullptr;
        QLineEdit* restantes = nullptr;
        QLineEdit* somme = nullptr;
        CColorStaticST* soit = nullptr;
    };
    Champs m_Groupes[NbGroupes];

    // The text of the period last chosen.
    QString m_Periode;
    // The SQL text of the last statistics query.
    QString m_Requete;

    void OnSetActive() override;
    // After a restore: the growths of the file now open, figures counted again.
    void BaseRemplacee() override;
    // After a change: the growth lists offer what CRUS now holds, the
    // growths chosen kept while they are there; on screen, the figures of
    // the period and growths they count are counted again (a group whose
    // growth is gone counts the period's). Hidden, the page counts the
    // whole cellar again when it is next shown.
    void SuitChangement(Changement c) override;

public slots:
    void OnSelchangeCbperiode();
    void OnSelchangeCbcrurouge();
    void OnSelchangeCbcrublanc();
    void OnSelchangeCbcrurose();
    void OnBnClickedBaboire();

protected:
    bool OnInitDialog() override;

private:
    // One count the page showed: its mode, vintage and growth.
    struct Compte {
        int mode = 1;
        QString annee;
        QString cru;
    };
    // The counts whose figures the page shows, in the order they were made:
    // the first over every group (the period), each next one over the group
    // of its growth.
    QList<Compte> m_Comptes;

    // The three growth lists, from CRUS; each keeps the growth it showed
    // while it is listed.
    bool rempliCrus();
    // The vintage of the period chosen: "" for the whole cellar.
    QString anneePeriode() const;
    void choixCru(Groupe g, int mode);
};
