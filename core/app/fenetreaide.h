#pragma once

#include <QWidget>

class QListWidget;
class QTextBrowser;

// The help window: the user's guide, with its contents on the left.
class CFenetreAide : public QWidget {
    Q_OBJECT
public:
    explicit CFenetreAide(QWidget* parent = nullptr);

    QListWidget* Sommaire() const { return m_Sommaire; }
    QTextBrowser* Texte() const { return m_Texte; }
    // Shows the topic of the contents' line.
    void AfficheRubrique(int ligne);
    // Each opening places the window over the middle of the main frame.
    void setVisible(bool visible) override;

private:
    void rempliSommaire();
    void placeSurLeCadre();

    QListWidget* m_Sommaire = nullptr;
    QTextBrowser* m_Texte = nullptr;
};
