#pragma once

#include "core/pageonglet.h"

#include <QString>

class QPushButton;
class QTreeWidget;

// Page 3 of the sheet, "Années": the vintage ratings of table ANNEES, one
// row a year with the ratings of the nine regions, and the buttons that
// open the vintage rating dialog to add a year or change one.
class CPage3 : public CPageOnglet {
    Q_OBJECT
public:
    explicit CPage3(QWidget* parent = nullptr);
    ~CPage3() override;

    enum { NbColonnes = 10 };

    // Rebuilds the list from ANNEES; the add button is hidden once the
    // current year is stored (nothing shows it again).
    virtual void OnRempli();

    QTreeWidget* m_ListeAnnees = nullptr; // 1144
    QPushButton* m_BAjout = nullptr;      // 1136
    QPushButton* m_BModif = nullptr;      // 1129
    // SQL text of the page's last query.
    QString m_Requete;

public slots:
    void OnBnClickedBajoutannee();
    void OnBnClickedBmodifannee();

    // After a restore: the ratings of the file now open.
    void BaseRemplacee() override;

protected:
    bool OnInitDialog() override;
};

// Page 3, set by the view when it makes the pages.
extern CPage3* g_pPage3;
