#pragma once

#include "core/dialogue.h"

#include <QElapsedTimer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// While a list prints: the page being printed, how far the print has gone,
// and "Annuler" to stop it. Modal over the window the print comes from, so
// that nothing changes the list meanwhile, while that window still draws
// itself and its clock goes on.
class CSuiviImpression : public CDialogue {
    Q_OBJECT
public:
    // Pages premiere to derniere of a list of nbPages pages.
    CSuiviImpression(QWidget* proprietaire, const QString& liste, int premiere, int derniere, int nbPages);
    ~CSuiviImpression() override;

    // Before page n is printed: shows it and lets the program's windows
    // live a moment (every few hundredths of a second, not at every page).
    // False once the user has cancelled: print no more.
    bool Page(int n);
    bool Annule() const { return m_Annule; }
    // The page shown last.
    int PageMontree() const { return m_PageMontree; }

    // Called before each page is printed, once that page is shown and the
    // windows have lived: every page then takes its turn, so that a test
    // stops the print at the page it chooses, as the user would, however
    // fast the pages print. None by default.
    using AvantPage = std::function<void(CSuiviImpression*)>;
    static void FixeAvantPage(AvantPage f);

    QLabel* m_Liste = nullptr;
    QLabel* m_Page = nullptr;
    QProgressBar* m_Barre = nullptr;
    QPushButton* m_Annuler = nullptr;

public slots:
    // "Annuler", Escape and the window's close button alike.
    void reject() override;

private:
    int m_Premiere;
    int m_NbPages;
    int m_PageMontree = 0;
    bool m_Annule = false;
    QElapsedTimer m_DepuisTour;
};
