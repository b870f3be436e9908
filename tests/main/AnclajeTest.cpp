// SPDX-License-Identifier: Apache-2.0
// Control anchoring on a real window that re-applies it on every resize.
#include "ui/Anclaje.h"
#include "Impresion.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// PrintTo sits inside Qt's namespace so googletest finds it by argument-dependent lookup, and
// failed QRect comparisons print as position and size.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}
QT_END_NAMESPACE

namespace {

// A main window whose controls sit on the central widget, placed by geometry.
class Forma : public QMainWindow {
public:
    // The menu bar and status bar take room from the window, so the central widget that holds
    // every anchored control is smaller than the window; the tests measure against interior()
    // instead.
    Forma()
    {
        menuBar()->addMenu(QStringLiteral("&Archivo"));
        setCentralWidget(new QWidget);
        statusBar()->setProperty("Tag", QStringLiteral("<left><right><bottom>")); // placed by its layout
    }
    // Creates a label on the central widget at a designed geometry. A null tag sets no Tag
    // property at all, while any non-null string, even an unreadable one, is stored as given.
    QWidget *control(const char *nombre, const QRect &g, const QString &tag)
    {
        auto *w = new QLabel(QString::fromLatin1(nombre), centralWidget());
        w->setObjectName(QString::fromLatin1(nombre));
        w->setGeometry(g);
        if (!tag.isNull())
            w->setProperty("Tag", tag);
        return w;
    }
    QSize interior() const { return centralWidget()->size(); }

protected:
    // Every resize, from the window system or from resize() in a test, runs the base handler and
    // then re-applies the anchoring.
    void resizeEvent(QResizeEvent *e) override
    {
        QMainWindow::resizeEvent(e);
        sx::F_AjustarControles(this);
    }
};

class AnclajeTest : public ::testing::Test {
protected:
    // The window is shown and exposed before anything is measured, because only then does the
    // central widget have its final size under the menu and status bars. W and H are that inner
    // size, and each designed rectangle is written relative to them before F_AnclarControles
    // records the margins.
    void SetUp() override
    {
        forma.resize(800, 600);
        forma.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&forma));
        const QSize in = forma.interior();
        W = in.width();
        H = in.height();
        // Designed positions relative to the inner area.
        todo = forma.control("GridVista", QRect(150, 40, W - 160, H - 80), QStringLiteral("<top><left><right><bottom>"));
        // Tags are given in lower, mixed and upper case, and anchoring writes them back
        // upper-cased; here the right margin is W - (0 + W - 20) = 20.
        banda = forma.control("Picture1", QRect(0, 0, W - 20, 30), QStringLiteral("<Top><Left><Right>"));
        // Top and bottom without left or right, so only the height follows the form; the bottom
        // margin is H - (40 + H - 60) = 20.
        panel = forma.control("FrameMenu", QRect(5, 40, 120, H - 60), QStringLiteral("<BOTTOM><TOP>"));
        // Right and bottom without left or top, so the picture moves and keeps its 50 by 30 size;
        // both margins are 10, e.g. W - (W - 60 + 50).
        esquina = forma.control("Image1", QRect(W - 60, H - 40, 50, 30), QStringLiteral("<right><bottom>"));
        abajo = forma.control("Pie", QRect(10, H - 25, 200, 20), QStringLiteral("<left><bottom>"));
        fijo = forma.control("BtnListas", QRect(5, 5, 80, 20), QStringLiteral("<left><top>"));
        sinTag = forma.control("LblSystem", QRect(200, 5, 90, 20), QString());
        sx::F_AnclarControles(&forma);
    }

    // Resizes by a delta and runs the event loop, so the resize event, and the anchoring with it,
    // has happened before any geometry is read.
    void redimensionar(int dw, int dh)
    {
        forma.resize(forma.width() + dw, forma.height() + dh);
        QApplication::processEvents();
    }

    Forma forma;
    int W = 0, H = 0;
    QWidget *todo = nullptr, *banda = nullptr, *panel = nullptr, *esquina = nullptr, *abajo = nullptr,
            *fijo = nullptr, *sinTag = nullptr;
};

TEST_F(AnclajeTest, AnclarEscribeLosMargenesEnElTag)
{
    // Right margin W - (150 + W - 160) = 10 and bottom margin H - (40 + H - 80) = 40. Left and top
    // stay bare markers, and each tag keeps its given order.
    EXPECT_EQ(todo->property("Tag").toString(), QStringLiteral("<TOP><LEFT><RIGHT>10</RIGHT><BOTTOM>40</BOTTOM>"));
    EXPECT_EQ(banda->property("Tag").toString(), QStringLiteral("<TOP><LEFT><RIGHT>20</RIGHT>"));
    EXPECT_EQ(panel->property("Tag").toString(), QStringLiteral("<BOTTOM>20</BOTTOM><TOP>"));
    EXPECT_EQ(esquina->property("Tag").toString(), QStringLiteral("<RIGHT>10</RIGHT><BOTTOM>10</BOTTOM>"));
    EXPECT_EQ(fijo->property("Tag").toString(), QStringLiteral("<LEFT><TOP>"));
    EXPECT_FALSE(sinTag->property("Tag").isValid());
}

TEST_F(AnclajeTest, RedimensionarSigueLosBordes)
{
    const QRect fijoAntes = fijo->geometry(), sinTagAntes = sinTag->geometry();
    redimensionar(200, 100);
    const QSize in = forma.interior();
    ASSERT_EQ(in, QSize(W + 200, H + 100));
    EXPECT_EQ(todo->geometry(), QRect(150, 40, in.width() - 160, in.height() - 80));
    EXPECT_EQ(banda->geometry(), QRect(0, 0, in.width() - 20, 30));
    EXPECT_EQ(panel->geometry(), QRect(5, 40, 120, in.height() - 60));
    EXPECT_EQ(esquina->geometry(), QRect(in.width() - 60, in.height() - 40, 50, 30));
    EXPECT_EQ(abajo->geometry(), QRect(10, in.height() - 25, 200, 20));
    EXPECT_EQ(fijo->geometry(), fijoAntes);
    EXPECT_EQ(sinTag->geometry(), sinTagAntes);
    // The status bar belongs to the window's layout, not to the anchoring.
    EXPECT_EQ(forma.statusBar()->width(), forma.width());

    redimensionar(-300, -150); // smaller than designed
    const QSize chico = forma.interior();
    EXPECT_EQ(todo->geometry(), QRect(150, 40, chico.width() - 160, chico.height() - 80));
    EXPECT_EQ(esquina->geometry(), QRect(chico.width() - 60, chico.height() - 40, 50, 30));
}

TEST_F(AnclajeTest, EstirarNuncaBajaDeCien)
{
    // Lifting the minimum size lets the form shrink until the grid's stretched width and height,
    // inner size less 160 and less 80, fall under 100.
    forma.setMinimumSize(0, 0);
    forma.resize(200, 150);
    QApplication::processEvents();
    const QSize in = forma.interior();
    ASSERT_LT(in.width() - 160, 100);
    ASSERT_LT(in.height() - 80, 100);
    // Left and top edges stay; the control may run past the right edge.
    EXPECT_EQ(todo->geometry(), QRect(150, 40, 100, 100));
    // With a 200 px inner width, for example, the stretched width 200 - 160 = 40 is raised to 100,
    // so the right edge at 150 + 100 - 1 = 249 lies outside the form.
    EXPECT_GT(todo->geometry().right(), in.width());
    EXPECT_EQ(panel->geometry().height(), std::max(in.height() - 60, 100));
    // Moved controls keep their size at any form size.
    EXPECT_EQ(esquina->geometry(), QRect(in.width() - 60, in.height() - 40, 50, 30));
}

TEST_F(AnclajeTest, MinimizadaNoSeToca)
{
    // While minimized, F_AjustarControles changes nothing, even though the central widget is
    // resized by hand to a larger inner area.
    const QRect antes = todo->geometry(), esquinaAntes = esquina->geometry();
    forma.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    ASSERT_TRUE(forma.isMinimized());
    forma.centralWidget()->resize(forma.centralWidget()->width() + 300, forma.centralWidget()->height() + 300);
    sx::F_AjustarControles(&forma);
    EXPECT_EQ(todo->geometry(), antes);
    EXPECT_EQ(esquina->geometry(), esquinaAntes);

    // Restored to the first size, the inner area matches the one the margins came from, so
    // adjusting gives back the designed geometry.
    forma.setWindowState(Qt::WindowNoState);
    forma.resize(800, 600);
    QApplication::processEvents();
    ASSERT_FALSE(forma.isMinimized());
    sx::F_AjustarControles(&forma);
    EXPECT_EQ(todo->geometry(), antes);
    EXPECT_EQ(esquina->geometry(), esquinaAntes);
}

TEST_F(AnclajeTest, SegundoAnclajeTomaLosMargenesNuevos)
{
    // The designer moves the corner picture 30 px further in, then anchors again.
    esquina->move(esquina->x() - 30, esquina->y() - 5);
    // Moving 30 left and 5 up makes the margins 40 and 15. Anchoring a numbered tag puts the new
    // number straight after the opening tag and leaves the old text behind it; the adjustment then
    // uses the first number.
    sx::F_AnclarControles(&forma);
    EXPECT_EQ(esquina->property("Tag").toString(),
              QStringLiteral("<RIGHT>40</RIGHT>10</RIGHT><BOTTOM>15</BOTTOM>10</BOTTOM>"));
    redimensionar(100, 50);
    const QSize in = forma.interior();
    EXPECT_EQ(esquina->geometry(), QRect(in.width() - 50 - 40, in.height() - 30 - 15, 50, 30));
    // The stretched grid, anchored again at the same place, keeps its margins.
    EXPECT_EQ(todo->geometry(), QRect(150, 40, in.width() - 160, in.height() - 80));
}

// The overhanging control's right margin is W - (W - 30 + 50) = -20, which is stored and later
// applied as is.
TEST_F(AnclajeTest, MargenNegativoYTagsIlegibles)
{
    // A control already past the right edge when anchored keeps that overhang.
    QWidget *saliente = forma.control("Saliente", QRect(W - 30, 100, 50, 20), QStringLiteral("<right>"));
    QWidget *roto = forma.control("Roto", QRect(10, 100, 50, 20), QStringLiteral("<RIGHT>abc</RIGHT><LEFT>"));
    QWidget *sinCierre = forma.control("SinCierre", QRect(10, 130, 50, 20), QStringLiteral("<RIGHT><LEFT>"));
    sx::F_AnclarControles(&forma);
    EXPECT_EQ(saliente->property("Tag").toString(), QStringLiteral("<RIGHT>-20</RIGHT>"));
    // Tags of the shape the program never writes are left alone, never a crash.
    roto->setProperty("Tag", QStringLiteral("<RIGHT>abc</RIGHT><LEFT>"));
    sinCierre->setProperty("Tag", QStringLiteral("<RIGHT><LEFT>"));
    redimensionar(100, 0);
    const QSize in = forma.interior();
    EXPECT_EQ(saliente->geometry(), QRect(in.width() + 20 - 50, 100, 50, 20));
    EXPECT_EQ(roto->geometry(), QRect(10, 100, 50, 20));
    EXPECT_EQ(sinCierre->geometry(), QRect(10, 130, 50, 20));
    // Both entry points are called with a null form and must not crash.
    sx::F_AjustarControles(nullptr);
    sx::F_AnclarControles(nullptr);
}

// A widget placed by a layout keeps its tag exactly as given, not even upper-cased, and adjusting
// leaves its geometry to the layout.
TEST(Anclaje, ControlesEnUnLayoutSeRespetan)
{
    QWidget forma;
    auto *l = new QVBoxLayout(&forma);
    auto *boton = new QPushButton(QStringLiteral("x"));
    boton->setProperty("Tag", QStringLiteral("<right><bottom>"));
    l->addWidget(boton);
    forma.resize(300, 200);
    forma.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&forma));
    sx::F_AnclarControles(&forma);
    EXPECT_EQ(boton->property("Tag").toString(), QStringLiteral("<right><bottom>"));
    const QRect antes = boton->geometry();
    sx::F_AjustarControles(&forma);
    EXPECT_EQ(boton->geometry(), antes);
}

} // namespace
