/*
 * Implements the paged window. Nodes are registered by key in m_nodes, and each page maps a key to
 * a frame in the stacked widget and a show routine in m_pages. m_current holds the key of the page
 * shown. A tree selection change, or selectPage, leads to tvwSetting_NodeClick, which hides the
 * frames, sets the title, raises the page's frame and runs its routine. A node must be added
 * before a page or group that names it as parent.
 */
#include "PagedWindow.h"

#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dm {

namespace {
// Each tree item keeps its key in this role of column 0, and the node-click handler reads the key
// back to find the page.
constexpr int kKeyRole = Qt::UserRole;
}

PagedWindow::PagedWindow(Deskmate& ctx, const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx) {
    setObjectName(name);
    // Only the language code HEBREW flips the window right to left. Any other code, empty
    // included, leaves it left to right.
    setLayoutDirection(ctx.gstrLanguageCode == QLatin1String("HEBREW") ? Qt::RightToLeft : Qt::LeftToRight);

    tvwSetting = new QTreeWidget(this);
    tvwSetting->setObjectName(QStringLiteral("tvwSetting"));
    tvwSetting->header()->hide();
    tvwSetting->setRootIsDecorated(true);
    tvwSetting->setMinimumWidth(180);
    // A click and the arrow keys both make a node the current one.
    connect(tvwSetting, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // A window opened again starts with no page chosen: any node, the one shown last time
        // included, is then shown when clicked.
        if (!item) m_current.clear();
        // Group nodes also reach tvwSetting_NodeClick, which returns on a key with no page and
        // leaves the frame and m_current as they were.
        if (item && item->data(0, kKeyRole).toString() != m_current) tvwSetting_NodeClick(item);
    });

    sspTitle = new QLabel(this);
    sspTitle->setObjectName(QStringLiteral("sspTitle"));
    sspTitle->setFrameShape(QFrame::StyledPanel);
    sspTitle->setMargin(6);
    QFont bold = sspTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    sspTitle->setFont(bold);

    m_stack = new QStackedWidget(this);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(sspTitle);
    rightLayout->addWidget(m_stack, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tvwSetting);
    splitter->addWidget(right);
    // Only the right pane, index 1, grows when the window is resized. Non-collapsible children
    // stop the splitter from dragging either pane to zero width.
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    // Starting size 8000 x 5000 twips.
    resize(620, 420);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

QString PagedWindow::text(const char* key) const {
    return Get_Text(m_ctx, QLatin1String(key));
}

QTreeWidgetItem* PagedWindow::addGroup(const QString& key, const QString& text, const QString& parentKey) {
    // An empty or unknown parentKey gives a null parent, so the node goes to the top level. A
    // parent therefore has to be added before its children.
    QTreeWidgetItem* parent = m_nodes.value(parentKey);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvwSetting);
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    if (parent) parent->setExpanded(true);
    m_nodes.insert(key, item);
    return item;
}

void PagedWindow::addPage(const QString& key, const QString& text, QWidget* frame, std::function<void()> show,
                          const QString& parentKey) {
    addGroup(key, text, parentKey);
    frame->hide();
    // Several nodes may show one frame (the call registers share their list).
    if (m_stack->indexOf(frame) < 0) m_stack->addWidget(frame);
    // Adding a page again under the same key replaces its frame and routine, since QHash::insert
    // overwrites.
    m_pages.insert(key, {frame, std::move(show)});
}

void PagedWindow::selectPage(const QString& key) {
    QTreeWidgetItem* item = m_nodes.value(key);
    if (!item) return;
    m_current = key;  // set first, so that the tree's own change signal does not show it twice
    tvwSetting->setCurrentItem(item);
    tvwSetting_NodeClick(item);
}

void PagedWindow::tvwSetting_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    const QString key = node->data(0, kKeyRole).toString();
    const auto page = m_pages.constFind(key);
    if (page == m_pages.constEnd()) return;
    // All registered frames are hidden first, so no frame from an earlier page stays visible. A
    // frame shared by several keys is shown again just below.
    for (const Page& p : std::as_const(m_pages)) p.frame->hide();
    m_current = key;
    setTitle(node->text(0));
    m_stack->setCurrentWidget(page->frame);
    page->frame->show();
    // The routine runs last, after the title and frame are set, so it may replace the title
    // itself, as a register's loading message does.
    if (page->show) page->show();
}

void PagedWindow::setTitle(const QString& text) {
    sspTitle->setText(text);
    // Painted at once: "Loading..." comes before a modem wait that runs no event loop.
    if (sspTitle->isVisible()) sspTitle->repaint();
}

QString PagedWindow::title() const {
    return sspTitle->text();
}

QToolBar* PagedWindow::pageToolbar(const QString& name, const QString& tipKey, std::function<void()> save) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QString caption = Get_Text(m_ctx, tipKey);
    // The save icon comes from the desktop theme when the theme has one, and otherwise from the
    // style's standard save icon.
    QAction* action = bar->addAction(
        QIcon::fromTheme(QStringLiteral("document-save"), style()->standardIcon(QStyle::SP_DialogSaveButton)), caption);
    action->setObjectName(QStringLiteral("KEY_SAVE"));
    action->setToolTip(caption);
    connect(action, &QAction::triggered, this, [save = std::move(save)] { save(); });
    bar->setAccessibleName(caption);
    return bar;
}

}  // namespace dm
