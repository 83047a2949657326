// The wine image dialog in its two modes: choosing a bitmap, showing the
// one stored with a purchase, and what goes back to the caller.
#include "cellar/cpage1.h"
#include "cellar/dimage.h"
#include "commun/appli.h"
#include "commun/fixture.h"
#include "commun/testmain.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Colour the tests expect on the screen widget while no picture is loaded. Proche does the
// comparing, so a small drift in rendering still matches.
const QColor Sarcelle(0, 128, 128);

// Writes a BMP of one flat colour into the temporary folder and returns its full path. The image
// is always filled in RGB32 first and converted only afterwards, so an indexed format still gets
// the requested colour through its colour table. Callers that depend on the stored format check it
// themselves, as bitmapAPalette does with the depth.
QString Bitmap(const QTemporaryDir& d, const QString& nom, QSize taille, QColor couleur,
               QImage::Format format = QImage::Format_RGB32)
{
    QImage img(taille, QImage::Format_RGB32);
    img.fill(couleur);
    if (format != QImage::Format_RGB32)
        img = img.convertToFormat(format);
    const QString chemin = d.filePath(nom);
    img.save(chemin, "BMP");
    return chemin;
}

// Every pixel check below grabs this widget, not the whole dialog, so the coordinates are relative
// to it.
QWidget* Ecran(CDImage& dlg) { return dlg.findChild<QWidget*>("1016"); }
// Reads one pixel of the screen widget as it is rendered now. The point (124, 90) is the centre of
// the 249 by 180 frame that echelle asserts, so a picture that is scaled and centred covers it
// whatever its proportions.
QColor Pixel(CDImage& dlg, int x, int y) { return Ecran(dlg)->grab().toImage().pixelColor(x, y); }
// Both helpers look widgets up by object name inside the dialog; findChild yields null when no
// child has that name.
QPushButton* Bouton(CDImage& dlg, const char* nom) { return dlg.findChild<QPushButton*>(nom); }
QLineEdit* EditChemin(CDImage& dlg) { return dlg.findChild<QLineEdit*>("1226"); }

// Two colours match when the sum of the absolute channel differences is under 30. Example:
// Sarcelle (0,128,128) against (0,120,135) gives 0+8+7 = 15, a match; darkRed (128,0,0) against
// Sarcelle gives 128+128+128 = 384, no match.
bool Proche(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 30;
}

} // namespace

// Each slot builds its own cellar and dialog. The global g_CheminImage is how the dialog hands a
// chosen path back, and several tests preset it to prove that the dialog clears it.
class TestImage : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Fixture::EffaceReglages();
        // Cleared before each test so that a path left by the previous test cannot satisfy the
        // comparisons on g_CheminImage.
        g_CheminImage.clear();
    }

    // Whole choice flow. The dialog opens empty, and the file request is answered with the
    // prepared bitmap. The path fills the field, but the screen stays empty until the preview
    // click. OK then accepts, copies the path to g_CheminImage and raises no message box.
    void choisirPuisEnregistrer()
    {
        Fixture::BaseOuverte base;
        QTemporaryDir d;
        const QString bmp = Bitmap(d, "vin.bmp", {300, 200}, Qt::darkRed);
        Fixture::Repondeur r;
        // Queues the answer the responder gives to the dialog's next file request.
        r.fichiers << bmp;
        CDImage dlg(nullptr, CDImage::Mode::Choix, "0");
        // Called explicitly before show; the tests that use exec instead skip it and still expect
        // the purchase checks to run.
        dlg.Initialise();
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Ajout d'une image au vin"));
        QCOMPARE(EditChemin(dlg)->text(), QString());
        // In choice mode all four buttons must be shown; QVERIFY2 names the missing one in the
        // failure message.
        for (const char* b : {"1233", "1031", "IDOK", "IDCANCEL"})
            QVERIFY2(Bouton(dlg, b)->isVisible(), b);
        QCOMPARE(Bouton(dlg, "IDOK")->text(), QString("Enregistrer"));
        QVERIFY(Proche(Pixel(dlg, 124, 90), Sarcelle)); // the empty screen

        QTest::mouseClick(Bouton(dlg, "1233"), Qt::LeftButton);
        // Exactly one file request is expected, and the responder records its title, the BMP-only
        // filter and the must-exist flag.
        QCOMPARE(r.fichiersDemandes.size(), 1);
        QCOMPARE(r.fichiersDemandes[0].titre, QString("Choix du fichier image associé ..."));
        QCOMPARE(r.fichiersDemandes[0].filtre, QString("Fichiers (*.bmp)"));
        QVERIFY(r.fichiersDemandes[0].doitExister);
        QCOMPARE(EditChemin(dlg)->text(), bmp);
        // Not loaded before "Aperçu".
        QVERIFY(Proche(Pixel(dlg, 124, 90), Sarcelle));
        // The preview click is what loads the file. ImageChargee is queried on the class, not on
        // dlg.
        QTest::mouseClick(Bouton(dlg, "1031"), Qt::LeftButton);
        QVERIFY(CDImage::ImageChargee());
        QVERIFY(Proche(Pixel(dlg, 124, 90), Qt::darkRed));
        Fixture::Capture(&dlg, "image-choix");

        // OK accepts, hands the chosen path back through g_CheminImage, and must raise no message
        // box.
        QTest::mouseClick(Bouton(dlg, "IDOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(g_CheminImage, bmp);
        QVERIFY(r.boites.isEmpty());
    }

    // A second browse that is cancelled clears the path chosen by the first. OK then still
    // accepts, but with an empty g_CheminImage rather than the earlier file.
    void parcourirAnnule()
    {
        Fixture::BaseOuverte base;
        QTemporaryDir d;
        Fixture::Repondeur r;
        // The second queued answer, an empty string, stands for the cancelled request of the
        // second click.
        r.fichiers << Bitmap(d, "vin.bmp", {30, 20}, Qt::red) << "";
        CDImage dlg(nullptr, CDImage::Mode::Choix, "0");
        dlg.Initialise();
        dlg.show();
        QTest::mouseClick(Bouton(dlg, "1233"), Qt::LeftButton);
        QTest::mouseClick(Bouton(dlg, "1233"), Qt::LeftButton); // cancelled this time
        QCOMPARE(EditChemin(dlg)->text(), QString());
        QTest::mouseClick(Bouton(dlg, "IDOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(g_CheminImage, QString());
    }

    // exec runs the dialog modally, so the clicks are made from the QuandDialogue callback. The
    // callback returns false for any window that is not a CDImage. After a choice, Annuler rejects
    // and hands no path back.
    void annulerNeRendRien()
    {
        // A path left from an earlier run is not handed back by "Annuler".
        Fixture::BaseOuverte base;
        QTemporaryDir d;
        Fixture::Repondeur r;
        r.fichiers << Bitmap(d, "vin.bmp", {30, 20}, Qt::red);
        // Preset to an old path, so the empty value at the end shows that the dialog clears it on
        // rejection rather than leaving it untouched.
        g_CheminImage = "/ailleurs/ancien.bmp";
        Fixture::QuandDialogue([](QWidget* w) {
            auto* dlg = qobject_cast<CDImage*>(w);
            if (!dlg)
                return false;
            QTest::mouseClick(Bouton(*dlg, "1233"), Qt::LeftButton);
            QTest::mouseClick(Bouton(*dlg, "IDCANCEL"), Qt::LeftButton);
            return true;
        });
        CDImage dlg(nullptr, CDImage::Mode::Choix, "0");
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(g_CheminImage, QString());
    }

    // Visualisation mode reads the path stored in CAVE.Images for the purchase key and draws the
    // picture at once, with no preview click. The file name carries an accent and an apostrophe,
    // so the path must survive the database and the loader intact.
    void montrerImageStockee()
    {
        Fixture::BaseOuverte base;
        QTemporaryDir d;
        const QString bmp = Bitmap(d, "Château d'Arlay.bmp", {400, 300}, Qt::darkGreen);
        Fixture::Achat a;
        const int cle = Fixture::AjouteAchat(a);
        // Stores the path straight into the purchase row, without going through the dialog.
        g_pAccesBase->Execute("UPDATE CAVE SET Images = ? WHERE [Index] = ?", {bmp, cle});
        Fixture::Repondeur r;
        CDImage dlg(nullptr, CDImage::Mode::Visualisation, QString::number(cle));
        dlg.Initialise();
        dlg.show();
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(dlg.windowTitle(), QString("Image associée à ce vin"));
        for (const char* b : {"1233", "1031", "IDOK"})
            QVERIFY2(!Bouton(dlg, b)->isVisible(), b);
        QVERIFY(Bouton(dlg, "IDCANCEL")->isVisible());
        // The field shows the stored path but is disabled, and only the cancel button remains, so
        // nothing can be chosen in this mode.
        QVERIFY(!EditChemin(dlg)->isEnabled());
        QCOMPARE(EditChemin(dlg)->text(), bmp);
        QVERIFY(Proche(Pixel(dlg, 124, 90), Qt::darkGreen));
        Fixture::Capture(&dlg, "image-visualisation");
        // Closing rejects, and viewing a picture hands no path back.
        QTest::mouseClick(Bouton(dlg, "IDCANCEL"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(g_CheminImage, QString());
    }

    // The rows cover a wide picture, a tall one, a 4:3 one, one smaller than the frame, and one
    // exactly the frame's size, 249 by 180.
    void echelle_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::newRow("large") << QSize(400, 100);
        QTest::newRow("haute") << QSize(100, 400);
        QTest::newRow("écran 4:3") << QSize(1024, 768);
        QTest::newRow("petite") << QSize(40, 30);
        QTest::newRow("taille du cadre") << QSize(249, 180);
    }
    // Works out where the picture should lie with QSize::scaled, then checks blue at its centre
    // and just inside two opposite corners. Where there is margin, it checks that the pixels just
    // outside the top and left edges are not blue. Example: 400 by 100 scales to 249 by 62 with
    // top (180-62)/2 = 59, so row 57 must not be blue. Example: 40 by 30 grows to 240 by 180 with
    // left 4, so small pictures are enlarged.
    void echelle()
    {
        // Scaled to the screen of the frame, its proportions kept, centred.
        QFETCH(QSize, taille);
        Fixture::BaseOuverte base;
        QTemporaryDir d;
        Fixture::Repondeur r;
        r.fichiers << Bitmap(d, "vin.bmp", taille, Qt::blue);
        CDImage dlg(nullptr, CDImage::Mode::Choix, "0");
        dlg.Initialise();
        dlg.show();
        QTest::mouseClick(Bouton(dlg, "1233"), Qt::LeftButton);
        QTest::mouseClick(Bouton(dlg, "1031"), Qt::LeftButton);
        const QSize cadre = Ecran(dlg)->size();
        // The expected rectangle rests on a fixed frame of 249 by 180; a layout change that
        // resizes it fails here before any colour check.
        QCOMPARE(cadre, QSize(249, 180));
        const QSize dessin = taille.scaled(cadre, Qt::KeepAspectRatio);
        const QRect attendu(QPoint((cadre.width() - dessin.width()) / 2, (cadre.height() - dessin.height()) / 2),
                            dessin);
        const QImage g = Ecran(dlg)->grab().toImage();
        QVERIFY(Proche(g.pixelColor(attendu.center()), Qt::blue));
        QVERIFY(Proche(g.pixelColor(attendu.left() + 2, attendu.top() + 2), Qt::blue));
        QVERIFY(Proche(g.pixelColor(attendu.right() - 2, attendu.bottom() - 2), Qt::blue));
        // The outside checks run only when the margin exceeds two pixels, since a picture that
        // fills that side leaves nothing outside to test.
        if (attendu.top() > 2)
            QVERIFY(!Proche(g.pixelColor(attendu.center().x(), attendu.top() - 2), Qt::blue));
        if (attendu.left() > 2)
            QVERIFY(!Proche(g.pixelColor(attendu.left() - 2, attendu.center().y()), Qt::blue));
    }

    // An 8-bit indexed BMP must come out in its own colour (200,120,20), not in some other
    // rendering of its pixel values.
    void bitmapAPalette()
    {
        // An 8-bit bitmap with its colour table is drawn in its own colours.
        Fixture::BaseOuverte base;
        QTemporaryDir d;
        Fixture::Repondeur r;
        const QString bmp = Bitmap(d, "vin8.bmp", {64, 48}, QColor(200, 120, 20), QImage::Format_Indexed8);
        // Reloading the file confirms it was written with 8 bits per pixel, so the drawn colour
        // really comes through a colour table.
        QCOMPARE(QImage(bmp).depth(), 8);
        r.fichiers << bmp;
        CDImage dlg(nullptr, CDImage::Mode::Choix, "0");
        dlg.Initialise();
        dlg.show();
        QTest::mouseClick(Bouton(dlg, "1233"), Qt::LeftButton);
        QTest::mouseClick(Bouton(dlg, "1031"), Qt::LeftButton);
        QVERIFY(Proche(Pixel(dlg, 124, 90), QColor(200, 120, 20)));
    }

    // Each row names a file that must not load: a missing file, PNG data under a .bmp name, plain
    // text, and a real bitmap under a path longer than 299 characters.
    void pasUnBitmap_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::newRow("fichier absent") << "absent";
        QTest::newRow("PNG nommé .bmp") << "png";
        QTest::newRow("texte") << "texte";
        QTest::newRow("chemin de plus de 299 caractères") << "long";
    }
    // After browse and preview, nothing is loaded and the screen stays empty. Unlike the refused
    // files below, no message box appears.
    void pasUnBitmap()
    {
        QFETCH(QString, genre);
        Fixture::BaseOuverte base;
        QTemporaryDir d;
        // The absent row writes nothing, so this path names no file.
        QString chemin = d.filePath("vin.bmp");
        if (genre == "png") {
            QImage img(30, 20, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(chemin, "PNG"));
        } else if (genre == "texte") {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("pas une image\n");
        } else if (genre == "long") {
            // Nests 60-character folders until the folder path alone reaches 300 characters, so
            // the full path to vin.bmp is longer still; mkpath then creates every level.
            QString dossier = d.path();
            while (dossier.size() < 300)
                dossier += "/" + QString(60, QLatin1Char('d'));
            QVERIFY(QDir().mkpath(dossier));
            chemin = dossier + "/vin.bmp";
            // Bitmap takes a name relative to the temporary folder, so the folder path and its
            // slash are cut off; d.filePath rebuilds exactly the long path.
            Bitmap(d, chemin.mid(d.path().size() + 1), {30, 20}, Qt::red);
            QVERIFY(QFileInfo::exists(chemin));
        }
        Fixture::Repondeur r;
        r.fichiers << chemin;
        CDImage dlg(nullptr, CDImage::Mode::Choix, "0");
        dlg.Initialise();
        dlg.show();
        QTest::mouseClick(Bouton(dlg, "1233"), Qt::LeftButton);
        QTest::mouseClick(Bouton(dlg, "1031"), Qt::LeftButton);
        QVERIFY(!CDImage::ImageChargee());
        QVERIFY(Proche(Pixel(dlg, 124, 90), Sarcelle));
        QVERIFY(r.boites.isEmpty());
    }

    // A picture is an outside file: a pipe (which would block the opening
    // for ever), a device, a file too large or the cellar itself is
    // refused at once with its reason, whether it was just chosen or is
    // the path stored with a purchase; the empty screen shows, and the
    // cellar goes on. A folder is only not shown, as a missing file.
    void fichiersRefuses_data()
    {
        QTest::addColumn<QString>("nom");   // in the cellar's folder, or a path
        QTest::addColumn<QString>("texte"); // "" when nothing is told
        QTest::addColumn<bool>("stocke");   // stored with the purchase, or chosen
        // The message templates take the path as %1. The size template also has %2 and %3, which
        // the test fills with byte counts formatted for the locale.
        const QString pasOrdinaire = "« %1 » n'est pas un fichier ordinaire (c'est un tube, un périphérique ou une "
                                     "prise).";
        const QString cave = "« %1 » est un fichier de votre cave, ouverte dans Tonnelix.";
        // clang-format off
        for (const bool stocke : {true, false}) {
            const char* ou = stocke ? "stocké" : "choisi";
            QTest::addRow("tube nommé %s", ou) << "tube.bmp" << pasOrdinaire << stocke;
            QTest::addRow("lien vers un tube %s", ou) << "lien.bmp" << pasOrdinaire << stocke;
            QTest::addRow("/dev/zero %s", ou) << "/dev/zero" << pasOrdinaire << stocke;
            QTest::addRow("la cave %s", ou) << "Tonnelix.mdb" << cave << stocke;
            QTest::addRow("second nom de la cave %s", ou) << "second.bmp" << cave << stocke;
            QTest::addRow("mémoire partagée de la cave %s", ou) << "Tonnelix.mdb-shm" << cave << stocke;
            QTest::addRow("trop gros %s", ou)
                << "gros.bmp"
                << "Le fichier « %1 » fait %2 octets (128,0 Mo) : une image du vin ne dépasse pas %3 octets (128,0 "
                   "Mo)."
                << stocke;
            // An empty text means no box is expected; a folder is only left undrawn.
            QTest::addRow("dossier %s", ou) << "dossier.bmp" << "" << stocke;
        }
        // clang-format on
    }
    // Builds each refused kind in the cellar's folder: a FIFO, a symlink to it, a second hard link
    // to the database file, a folder named .bmp, and a sparse file one byte over the limit.
    // Opening a FIFO for reading blocks until a writer appears, so the one-second bound fails if
    // the dialog ever opens one.
    void fichiersRefuses()
    {
        QFETCH(QString, nom);
        QFETCH(QString, texte);
        QFETCH(bool, stocke);
        // Sets French as the default locale for the digit grouping of the size message. The
        // destructor restores C even when a failed check leaves the slot early.
        struct Francais {
            Francais() { QLocale::setDefault(QLocale(QLocale::French)); }
            ~Francais() { QLocale::setDefault(QLocale::c()); }
        } francais;
        Fixture::BaseOuverte base;
        const QString d = base.Dossier();
        QCOMPARE(::mkfifo(QFile::encodeName(d + "/tube.bmp").constData(), 0600), 0);
        QVERIFY(QFile::link(d + "/tube.bmp", d + "/lien.bmp"));
        // A hard link gives the database a second name, so the expected cave message shows the
        // refusal follows the file itself, not its path.
        QCOMPARE(::link(QFile::encodeName(base.Chemin()).constData(), QFile::encodeName(d + "/second.bmp").constData()),
                 0);
        QVERIFY(QDir(d).mkdir("dossier.bmp"));
        QTemporaryDir images;
        const QString bmp = Bitmap(images, "vin.bmp", {30, 20}, Qt::red);
        QVERIFY(QFile::copy(bmp, d + "/gros.bmp"));
        // Extends a copy of a small bitmap to (128 << 20) + 1 = 134217729 bytes. The extension
        // holds no written data, so the file is made at once.
        QVERIFY(QFile::resize(d + "/gros.bmp", (qint64(128) << 20) + 1)); // sparse: made at once
        // Rows give either an absolute path, such as /dev/zero, or a name inside the cellar's
        // folder.
        const QString chemin = nom.startsWith('/') ? nom : d + "/" + nom;
        const int cle = Fixture::AjouteAchat({});
        // The path is written into the purchase only for the stored rows; the chosen rows reach it
        // through the responder's queued answer.
        if (stocke)
            g_pAccesBase->Execute("UPDATE CAVE SET Images = ? WHERE [Index] = ?", {chemin, cle});
        Fixture::Repondeur r;
        r.fichiers << chemin;
        QElapsedTimer chrono;
        chrono.start();
        // The key is the purchase just added, so visualisation mode finds a row and reads its
        // stored path.
        CDImage dlg(nullptr, stocke ? CDImage::Mode::Visualisation : CDImage::Mode::Choix, QString::number(cle));
        dlg.Initialise();
        dlg.show();
        if (!stocke) {
            QTest::mouseClick(Bouton(dlg, "1233"), Qt::LeftButton);
            QTest::mouseClick(Bouton(dlg, "1031"), Qt::LeftButton);
        }
        // The timer started before construction, so a block anywhere in building, showing,
        // browsing or preview fails here.
        QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
        const qint64 limite = qint64(128) << 20;
        // The size row gets the path, 134217729 and 134217728 in French formatting; every other
        // row gets the path alone.
        if (texte.contains("%2"))
            texte = texte.arg(chemin, QLocale().toString(limite + 1), QLocale().toString(limite));
        else if (!texte.isEmpty())
            texte = texte.arg(chemin);
        // Exactly one message is expected, the reason followed by the fixed second line, or none
        // at all for the folder.
        QCOMPARE(r.Textes(),
                 texte.isEmpty() ? QStringList()
                                 : QStringList{texte + "\nIl ne peut pas être montré comme image du vin."});
        if (!texte.isEmpty())
            QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QVERIFY(!CDImage::ImageChargee());
        QVERIFY(Proche(Pixel(dlg, 124, 90), Sarcelle));
        // The refused path still shows in the field.
        QCOMPARE(EditChemin(dlg)->text(), chemin);
        // An empty result from CaveVivante is taken as the cellar still working after the refusal.
        QCOMPARE(Fixture::CaveVivante({"Château Test"}), QString());
    }

    // Page 1's road with the real boxes: "Voir image associée" on a
    // purchase whose stored picture is now a pipe. The reason shows, then
    // the dialog with its empty screen; nothing waits on the pipe.
    void tubeStockeDepuisLaPage1()
    {
        Fixture::Appli appli;
        // Starts the whole application, so page 1 exists and g_pPage1 is set.
        QVERIFY(appli.Demarre());
        QVERIFY(g_pPage1);
        appli.Vue()->ActivePage(0);
        const int type = Fixture::AjouteType("Vin d'Arbois", "L'Étoile", "1");
        Fixture::Achat a;
        a.relType = type;
        a.nom = "Château d'Arlay";
        const int cle = Fixture::AjouteAchat(a);
        // The FIFO sits next to the database, under a name with an accent and an apostrophe.
        const QString tube = QFileInfo(g_pAccesBase->Chemin()).absolutePath() + "/Château d'Arlay.bmp";
        QCOMPARE(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
        g_pAccesBase->Execute("UPDATE CAVE SET Images = ? WHERE [Index] = ?", {tube, cle});
        // Refills page 1's wine list for this type and appellation, so the new purchase appears as
        // its one row.
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Vin d'Arbois", "L'Étoile"));
        QTreeWidget* liste = g_pPage1->m_ListeVin;
        QCOMPARE(liste->topLevelItemCount(), 1);
        // Clicking the row selects the purchase that the page button then opens.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->topLevelItem(0)).center());
        // From here the boxes that appear are recorded in vues in the order shown, and the image
        // dialog is recorded too.
        Fixture::BoitesReelles boites;
        QElapsedTimer chrono;
        chrono.start();
        QTest::mouseClick(g_pPage1->findChild<QPushButton*>("1234"), Qt::LeftButton);
        // The bound is looser because the whole page path runs, but it still fails on a wait for a
        // FIFO writer.
        QVERIFY2(chrono.elapsed() < 5000, qPrintable(QString::number(chrono.elapsed())));
        // Two windows are expected: the error box first, then the image dialog, recognised by its
        // title.
        QCOMPARE(boites.vues.size(), 2);
        QCOMPARE(boites.vues[0].titre, QString("Erreur"));
        QCOMPARE(boites.vues[0].texte,
                 QString("« %1 » n'est pas un fichier ordinaire (c'est un tube, un périphérique "
                         "ou une prise).\nIl ne peut pas être montré comme image du vin.")
                     .arg(tube));
        QCOMPARE(boites.vues[1].titre, QString("Image associée à ce vin"));
        // No modal window is left open once the click returns.
        QVERIFY(!QApplication::activeModalWidget());
        // The refusal leaves the stored path as it was.
        QCOMPARE(Fixture::Valeur("SELECT Images FROM CAVE WHERE [Index] = ?", {cle}).toString(), tube);
        QCOMPARE(Fixture::CaveVivante({"Château d'Arlay"}), QString());
    }

    // A purchase with no stored image asks whether to associate one, and the answer No is queued.
    void sansImageNon()
    {
        Fixture::BaseOuverte base;
        const int cle = Fixture::AjouteAchat({});
        Fixture::Repondeur r;
        r.reponses << QMessageBox::No;
        g_CheminImage = "/ailleurs/ancien.bmp";
        CDImage dlg(nullptr, CDImage::Mode::Visualisation, QString::number(cle));
        // Closes at once, without showing itself.
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        // The question separates its two lines with a carriage return, not a newline.
        QCOMPARE(r.Textes(), QStringList{"Vous n'avez pas associé d'image à ce vin\rVoulez vous en associer une ?"});
        QCOMPARE(r.boites[0].titre, QString("Question !"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Question);
        QCOMPARE(g_CheminImage, QString());
    }

    // Nothing is queued in reponses; the test expects the one question box, then the choosing
    // layout with its own title, all four buttons and an enabled path field.
    void sansImageOui()
    {
        Fixture::BaseOuverte base;
        const int cle = Fixture::AjouteAchat({});
        Fixture::Repondeur r;
        CDImage dlg(nullptr, CDImage::Mode::Visualisation, QString::number(cle));
        dlg.Initialise();
        dlg.show();
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(dlg.windowTitle(), QString("Choix de l'image associée à ce vin"));
        for (const char* b : {"1233", "1031", "IDOK", "IDCANCEL"})
            QVERIFY2(Bouton(dlg, b)->isVisible(), b);
        QVERIFY(EditChemin(dlg)->isEnabled());
    }

    // An empty key and a key with no matching row must both be refused.
    void achatAbsent_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::newRow("aucun vin montré") << "";
        QTest::newRow("vin supprimé") << "999";
    }
    // exec returns Rejected after one message saying the wine is not in the cellar, and hands no
    // path back.
    void achatAbsent()
    {
        QFETCH(QString, cle);
        Fixture::BaseOuverte base;
        Fixture::Repondeur r;
        CDImage dlg(nullptr, CDImage::Mode::Visualisation, cle);
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(r.Textes(), QStringList{"Ce vin n'est pas dans votre cave : aucune image ne peut lui être associée."});
        QCOMPARE(g_CheminImage, QString());
    }

    // 255 is the last accepted length and 256 the first refused one.
    void longueurDuChemin_data()
    {
        QTest::addColumn<int>("longueur");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("255") << 255 << true;
        QTest::newRow("256") << 256 << false;
    }
    void longueurDuChemin()
    {
        QFETCH(int, longueur);
        QFETCH(bool, accepte);
        Fixture::BaseOuverte base;
        Fixture::Repondeur r;
        // Builds "/", longueur-5 letters and ".bmp", so the length is exact: for 256, 1+251+4 =
        // 256. The file does not exist and OK is pressed with no preview, yet 255 is accepted, so
        // only the length decides.
        const QString chemin = "/" + QString(longueur - 5, QLatin1Char('v')) + ".bmp";
        QCOMPARE(chemin.size(), longueur);
        r.fichiers << chemin;
        CDImage dlg(nullptr, CDImage::Mode::Choix, "0");
        dlg.Initialise();
        dlg.show();
        QTest::mouseClick(Bouton(dlg, "1233"), Qt::LeftButton);
        QTest::mouseClick(Bouton(dlg, "IDOK"), Qt::LeftButton);
        if (accepte) {
            QVERIFY(r.boites.isEmpty());
            QCOMPARE(g_CheminImage, chemin);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        } else {
            // A refused length keeps the dialog open with one error box and writes nothing to
            // g_CheminImage.
            QCOMPARE(r.boites.size(), 1);
            QVERIFY(r.boites[0].texte.startsWith("Le chemin de cette image a plus de 255 caractères"));
            QCOMPARE(r.boites[0].titre, QString("Erreur"));
            QVERIFY(dlg.isVisible());
            QCOMPARE(g_CheminImage, QString());
        }
    }
};

TONNELIX_TEST(TestImage)
#include "tst_image.moc"
