#pragma once

#include "core/vuecave.h"

#include <QIcon>
#include <QVector>
#include <QWidget>

class CPageOnglet;
class QGroupBox;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The one view of the program: the cellar tree and its two radio buttons on
// the left, the tab sheet of the six pages on the right. Its first update
// opens the database, runs the schema upgrades, fills the tree and the
// vintage table, and publishes the view as g_CView.
class CTonnelixView : public QWidget, public CVueCave {
    Q_OBJECT
public:
    enum { NbPages = 6, NbImagesArbre = 30 };

    explicit CTonnelixView(QWidget* parent = nullptr);
    ~CTonnelixView() override;

    // The first update (once, when the frame is made).
    void OnInitialUpdate();

    // CVueCave
    void OnRempliArbreType() override;
    void OnRempliArbreAnnee() override;
    void OnRempliTableAnnees() override;
    void MajCouleurArbre() override;
    bool ArbreParAnnee() const override;

    QTreeWidget* Arbre() const { return m_Arbre; }
    QTabWidget* Feuille() const { return m_pSheet; }
    CPageOnglet* Page(int index) const { return m_pPages.value(index); }
    // Makes the sheet show page index (and the page its contents).
    void ActivePage(int index);
    // The tree's images in the order the tree fill uses.
    const QVector<QIcon>& ImagesArbre() const { return m_ImagesArbre; }

    QRadioButton* m_RadioType = nullptr;
    QRadioButton* m_RadioAnnee = nullptr;

public slots:
    void OnBnClickedRadiotype();
    void OnBnClickedRadioannee();
    void OnTvnSelchangedArbre();

private:
    QTreeWidget* m_Arbre = nullptr;
    QGroupBox* m_GroupeAffichage = nullptr;
    QTabWidget* m_pSheet = nullptr;
    QVector<CPageOnglet*> m_pPages;
    QVector<QIcon> m_ImagesOnglets;
    QVector<QIcon> m_ImagesArbre;
    bool m_initialise = false;
};
