#pragma once

#include "core/dialogue.h"

#include <functional>

class CColorStaticST;
class QLabel;

// Free space of a file system as the About box shows it.
struct EspaceDisque {
    bool disponible = false;  // false when the file system cannot be queried
    quint64 octetsLibres = 0; // available to the user
    QString racine;           // where the file system is mounted
};

// The About box: the program's version, the version of the open cellar
// file, the machine's physical memory, the free space where the program
// works, and a blinking label that opens the maker's web page.
class CAboutDlg : public CDialogue {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The maker's web page: setting "SiteQuenbry" of section "Config".
    static QString AdresseSite();
    static QString AdresseSiteDefaut();

    // Texts of the memory and disk lines.
    static QString TexteMemoire(quint64 kilooctets);
    static QString TexteDisque(const EspaceDisque& espace);
    // Total physical memory in KB (0 when unknown).
    static quint64 MemoirePhysiqueKo();
    // Free space of the file system of the current folder.
    static EspaceDisque EspaceDossierCourant();
    // Tests: where the free space comes from (empty = the current folder).
    static void FixeSourceDisque(std::function<EspaceDisque()> source);

    CColorStaticST* Site() const { return m_Site; }
    QString m_VersionBase;

public slots:
    void OnStnClickedSite();

protected:
    bool OnInitDialog() override;

private:
    CColorStaticST* m_Site = nullptr;
    QLabel* m_VersionBaseTexte = nullptr;
    QLabel* m_Memoire = nullptr;
    QLabel* m_Disque = nullptr;
};
