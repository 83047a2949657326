#pragma once

#include "core/dialogue.h"

#include <QVector>
#include <functional>

class ElementPage;
class QAction;
class QComboBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;

// The print preview of a list of many pages. The pages are laid out once
// (their count for the printer's page set-up); a page is drawn only when it
// comes into view, so the first page shows at once however long the list.
// It offers what Qt's preview dialog offers, with its texts and icons: fit
// to width or page, zoom, orientation, page navigation, one page / facing
// pages / every page, page set-up and print.
class CApercuImpression : public CDialogue {
    Q_OBJECT
public:
    struct Source {
        // Lays the pages out for the printer; gives the page count.
        std::function<int(QPrinter*)> miseEnPage;
        // Draws page n (1..count) in the printer's device units.
        std::function<void(QPainter&, int)> dessinePage;
        // Prints (the print dialog, then the pages, their progress over the
        // window given); true when printed.
        std::function<bool(QPrinter*, QWidget*)> imprime;
    };

    enum Mode { UnePage, PagesEnRegard, ToutesLesPages };

    CApercuImpression(QPrinter* imprimante, Source source, QWidget* parent = nullptr);
    ~CApercuImpression() override;

    int NbPages() const { return m_nbPages; }
    // The page shown (the one at the middle of the view), 1..count.
    int PageCourante() const;
    void AllerPage(int page);
    // The zoom: 1 shows the page at its size on paper.
    qreal Zoom() const { return m_zoom; }
    void FixeZoom(qreal zoom);
    void AjusteLargeur();
    void AjustePage();
    void FixeMode(Mode mode);
    Mode ModeAffichage() const { return m_mode; }
    // Lays the pages out again (after a change of the page set-up).
    void MiseEnPage();

    // How many times each page was drawn since the last lay-out (index
    // page - 1): the pages never shown stay at 0.
    const QVector<int>& Dessins() const { return m_dessins; }

signals:
    // A page was drawn on the screen.
    void pageDessinee(int page);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class ElementPage;
    void dessine(QPainter& p, int page);
    void placePages();
    void appliqueZoom();
    void majNavigation();
    void reajuste();
    int pas() const;
    void orientation(bool paysage);
    void pageSetup();
    void imprime();
    qreal echelleEcran() const;
    qreal ecart() const;

    QPrinter* m_imprimante;
    Source m_source;
    QGraphicsView* m_vue = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QComboBox* m_zoomListe = nullptr;
    QLineEdit* m_numPage = nullptr;
    QLabel* m_totalPages = nullptr;
    QAction* m_largeur = nullptr;
    QAction* m_page = nullptr;
    QAction* m_portrait = nullptr;
    QAction* m_paysage = nullptr;
    QAction* m_modes[3] = {};
    int m_nbPages = 0;
    qreal m_zoom = 1;
    enum class Ajuste { Aucun, Largeur, Page } m_ajuste = Ajuste::Largeur;
    void zoome(qreal zoom, Ajuste ajuste);
    Mode m_mode = UnePage;
    QVector<int> m_dessins;
    QVector<ElementPage*> m_elements;
};
