// The Qt main window: the top panel, page list and pages laid out from the controls, bound to the model and grids.
#include "vexa/app/ui/main_window_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <map>

#include "control_widgets.h"
#include "vexa/app/ui/qt_services.h"
#include "vexa/app/ui/rule_grid.h"
#include "vexa/app/ui/size_chart.h"
#include "vexa/app/window_controls.h"

namespace vexa::app::gui {

namespace {

// The Custom Conversion page's tab control: its tabs and the header above
// each grid.
struct GridTab {
  db::TableId table;
  const char* tab;
  const char* header;
};
// clang-format off
constexpr GridTab kGridTabs[] = {
    {db::TableId::Components, "Table Conversion of Components", "Table Conversion of Components"},
    {db::TableId::Property, "Table Conversion of Property", "Table Conversion of Property"},
    {db::TableId::OldUses, "unit names obsolete", "List of unit names obsolete to be removed"},
    {db::TableId::UserSource, "Update user code", "Table Conversion of user's source"},
};
// clang-format on
constexpr const char* kProjectOptionsTab = "Project Options";

constexpr int kTopPanelHeight = 72;
constexpr int kPageListWidth = 232;

QLabel* StaticLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

void Enlarge(QWidget* w, double factor, bool bold) {
  QFont f = w->font();
  f.setPointSizeF(f.pointSizeF() * factor);
  f.setBold(bold);
  w->setFont(f);
}

// The product picture of the top panel.
class ProductPicture : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return {230, kTopPanelHeight - 12}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect badge(0, 0, height(), height());
    p.setBrush(QColor(0, 94, 168));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(badge, 10, 10);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(height() / 2);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("V"));
    f.setPixelSize(height() / 3);
    p.setFont(f);
    p.setPen(QColor(0, 94, 168));
    const QRect words(badge.right() + 10, 0, width() - badge.width() - 10, height());
    p.drawText(words, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Vexa"));
    f.setBold(false);
    f.setPixelSize(std::max(height() / 5, 9));
    p.setFont(f);
    p.setPen(QColor(90, 90, 90));
    p.drawText(words, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("VCL to FireMonkey"));
  }
};

// The picture of a page list item.
QIcon PageIcon(const QString& caption, int index) {
  static const QColor colours[] = {QColor(0, 94, 168), QColor(46, 139, 87), QColor(204, 122, 0), QColor(110, 80, 160),
                                   QColor(170, 40, 40)};
  QPixmap pixmap(40, 40);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colours[index % 5]);
  p.drawEllipse(pixmap.rect().adjusted(1, 1, -1, -1));
  QFont f;
  f.setBold(true);
  f.setPixelSize(18);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(pixmap.rect(), Qt::AlignCenter, caption.left(1));
  return QIcon(pixmap);
}

// Runs `more` after whatever the hook did before.
void ChainHook(std::function<void()>& hook, std::function<void()> more) {
  hook = [before = std::move(hook), more = std::move(more)] {
    if (before) before();
    more();
  };
}

}  // namespace

// Listens to the model for as long as both live: the view removes its
// listener when it goes first; when the model goes first the listener dies
// with it, and the token tells the view so.
class MainWindowView::Subscription {
 public:
  Subscription(ui::OptionControls& controls, ui::OptionControls::Listener listener) : controls_(controls) {
    auto token = std::make_shared<int>(0);
    alive_ = token;
    id_ = controls.AddListener([token, listener = std::move(listener)](
                                   const std::string& name, ui::ControlChange change) { listener(name, change); });
  }
  ~Subscription() {
    if (!alive_.expired()) controls_.RemoveListener(id_);
  }

 private:
  ui::OptionControls& controls_;
  std::weak_ptr<int> alive_;
  int id_ = 0;
};

MainWindowView::MainWindowView(TfrmVexaMain& window, QWidget* parent)
    : QWidget(parent),
      window_(window),
      controls_(window.Controls()),
      widgets_(
          std::make_unique<ControlWidgets>(controls_, this, [this](const std::function<void()>& a) { Forward(a); })) {
  setObjectName(QStringLiteral("frmVexaMain"));
  setWindowTitle(ToQt(std::string(kWindowCaption)));
  // Fixed size: a system menu and a minimize button, no maximize.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(kWindowWidth, kWindowHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  QFont f = font();
  f.setFamilies({QStringLiteral("Segoe UI"), f.family()});
  f.setPointSize(8);
  setFont(f);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("pnlTop"));
  top->setFixedHeight(kTopPanelHeight);
  BuildTopPanel(top);
  outer->addWidget(top);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 8, 8);
  outer->addLayout(body, 1);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("AdvPolyPages"));
  BuildPageList();
  body->addWidget(pageList_);
  body->addWidget(pages_, 1);
  pages_->addWidget(BuildConvertPage());
  pages_->addWidget(BuildCustomPage());
  pages_->addWidget(BuildOptionsPage());
  pages_->addWidget(BuildLastLogPage());

  subscription_ = std::make_unique<Subscription>(
      controls_, [this](const std::string& name, ui::ControlChange) { widgets_->Refresh(name); });
  widgets_->RefreshAll();

  QPointer<MainWindowView> self(this);
  ChainHook(window_.hooks.closed, [self] {
    if (self) self->ModelClosed();
  });
}

MainWindowView::~MainWindowView() {
  // Nothing may reach the model or the tables while the widgets are torn
  // down; the tables may be gone already.
  subscription_.reset();
  widgets_.reset();
  for (RuleGrid* grid : grids_)
    if (grid) grid->SetTable(nullptr);
}

void MainWindowView::Forward(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramStopped& stop) {
    // The program ends; an exception must not cross Qt's event loop.
    stopCode_ = stop.exitCode();
    QCoreApplication::exit(stop.exitCode());
  } catch (const std::exception& e) {
    window_.Messages().Show(e.what(), "Error", ui::MessageIcon::Error);
  }
}

// ---------------------------------------------------------------- top and page list

void MainWindowView::BuildTopPanel(QWidget* panel) {
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(12, 6, 16, 6);
  row->addWidget(new ProductPicture(panel));
  row->addStretch(1);
  auto* links = new QVBoxLayout;
  links->addStretch(1);
  links->addWidget(widgets_->Make("Label15"), 0, Qt::AlignRight);
  links->addWidget(widgets_->Make("Label1"), 0, Qt::AlignRight);
  links->addStretch(1);
  row->addLayout(links);
}

void MainWindowView::BuildPageList() {
  pageList_ = new QListWidget(this);
  pageList_->setFixedWidth(kPageListWidth);
  pageList_->setIconSize(QSize(40, 40));
  pageList_->setFrameShape(QFrame::NoFrame);
  pageList_->setSpacing(4);
  Enlarge(pageList_, 1.3, true);
  const auto& pages = Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const QString caption = ToQt(std::string(pages[i].caption));
    auto* item = new QListWidgetItem(PageIcon(caption, static_cast<int>(i)), caption, pageList_);
    item->setSizeHint(QSize(kPageListWidth - 12, 56));
  }

  QListWidget* list = pageList_;
  QStackedWidget* stack = pages_;
  widgets_->Adopt("AdvPolyPager", pageList_, [list, stack](const ui::ControlState& s) {
    const auto& pages = Pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i].caption != s.text || pages[i].name.empty()) continue;
      QSignalBlocker quiet(list);
      list->setCurrentRow(static_cast<int>(i));
      stack->setCurrentIndex(static_cast<int>(i));
    }
  });

  // A page item shows its page through the model; the Exit item closes the
  // window when it is clicked or activated, and is never the current page.
  connect(pageList_, &QListWidget::currentRowChanged, widgets_.get(), [this](int row) {
    const auto& pages = Pages();
    if (row < 0 || static_cast<std::size_t>(row) >= pages.size()) return;
    const PageEntry& page = pages[static_cast<std::size_t>(row)];
    if (page.name.empty()) {
      widgets_->Refresh("AdvPolyPager");
      return;
    }
    widgets_->Act("AdvPolyPager", [&] { controls_.SetText("AdvPolyPager", std::string(page.caption)); });
  });
  auto exitItem = [this](QListWidgetItem* item) {
    const auto& pages = Pages();
    const int row = pageList_->row(item);
    if (row < 0 || static_cast<std::size_t>(row) >= pages.size() || !pages[static_cast<std::size_t>(row)].name.empty())
      return;
    Forward([this] { window_.ImageItem_EXITItemSelect(); });
  };
  connect(pageList_, &QListWidget::itemClicked, widgets_.get(), exitItem);
  connect(pageList_, &QListWidget::itemActivated, widgets_.get(), exitItem);
}

QWidget* MainWindowView::Page(std::string_view caption) const {
  const auto& pages = Pages();
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].caption == caption && !pages[i].name.empty()) return pages_->widget(static_cast<int>(i));
  return nullptr;
}

// ---------------------------------------------------------------- pages

QWidget* MainWindowView::BuildConvertPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("AdvPolyPage1_CONVERT"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(16, 12, 16, 12);
  v->setSpacing(8);

  QWidget* status = widgets_->Make("lblInfoImage");
  Enlarge(status, 2.0, true);
  status->setStyleSheet(QStringLiteral("color: #005ea8;"));
  v->addWidget(status);

  auto* folders = new QGridLayout;
  folders->setHorizontalSpacing(8);
  folders->setVerticalSpacing(4);
  widgets_->Make("ediDir_Partenza");
  folders->addWidget(widgets_->CaptionOf("ediDir_Partenza"), 0, 0, 1, 2);
  folders->addWidget(widgets_->Widget("ediDir_Partenza"), 1, 0);
  folders->addWidget(widgets_->Make("SpeedButton1"), 1, 1);
  folders->addWidget(widgets_->Make("lblDest_Info"), 2, 0, 1, 2);
  folders->addWidget(widgets_->Make("ediDestDir"), 3, 0);
  folders->addWidget(widgets_->Make("AdvGlowButton1"), 3, 1);
  folders->setColumnStretch(0, 1);
  v->addLayout(folders);
  for (const char* edit : {"ediDir_Partenza", "ediDestDir"}) widgets_->Widget(edit)->installEventFilter(this);

  auto* note = StaticLabel(QStringLiteral("Save your project in Delphi / C++Builder IDE, before conversion"), page);
  note->setStyleSheet(QStringLiteral("color: #a03000;"));
  v->addWidget(note);

  QWidget* convert = widgets_->Make("btnConvertFM");
  convert->setMinimumSize(240, 44);
  Enlarge(convert, 1.3, true);
  v->addWidget(convert, 0, Qt::AlignLeft);
  v->addWidget(widgets_->Make("ProgressBar1"));
  v->addWidget(widgets_->Make("lblFile"));

  auto* lower = new QHBoxLayout;
  chart_ = new SizeChart(controls_, {std::string(kChartVclBar), std::string(kChartFireMonkeyBar)}, page);
  chart_->setFixedSize(400, 240);
  SizeChart* chart = chart_;
  auto repaint = [chart](const ui::ControlState&) { chart->update(); };
  widgets_->Adopt("Chart1", chart_, repaint);
  widgets_->Adopt(std::string(kChartVclBar), nullptr, repaint);
  widgets_->Adopt(std::string(kChartFireMonkeyBar), nullptr, repaint);
  lower->addWidget(chart_, 0, Qt::AlignTop);
  auto* news = new QVBoxLayout;
  QWidget* title = widgets_->Make("lblTwitterTitle");
  Enlarge(title, 1.1, true);
  news->addWidget(title);
  for (const char* line : {"lblTwitter1", "lblTwitter2"}) {
    auto* label = static_cast<QLabel*>(widgets_->Make(line));
    label->setWordWrap(true);
    news->addWidget(label);
  }
  news->addStretch(1);
  lower->addLayout(news, 1);
  v->addLayout(lower);
  v->addWidget(widgets_->Make("BitBtn2"), 0, Qt::AlignLeft);
  v->addStretch(1);
  return page;
}

RuleGrid* MainWindowView::MakeGrid(db::TableId table) {
  auto* grid = new RuleGrid(table, window_.Messages(), this);
  grid->onEnter = [this] { PostAllGrids(); };
  grids_[static_cast<int>(table)] = grid;
  return grid;
}

RuleGrid* MainWindowView::Grid(db::TableId table) const {
  const int i = static_cast<int>(table);
  return i >= 0 && i < 4 ? grids_[i] : nullptr;
}

void MainWindowView::PostAllGrids() {
  // Enter in any grid posts each rule table in edit or insert mode, in
  // the tables' order.
  for (db::TableId id : db::kCustomTables)
    if (RuleGrid* grid = Grid(id)) grid->GridModel()->Post();
}

QWidget* MainWindowView::BuildCustomPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("AdvPolyPage2_CUSTOM"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(16, 12, 16, 12);

  auto* header = new QHBoxLayout;
  header->addWidget(StaticLabel(
      QStringLiteral("  Custom Conversion allow you to add additional classes to Vexa to convert them in other"),
      page));
  header->addWidget(widgets_->Make("cbCustomConversion_Attiva"));
  header->addStretch(1);
  header->addWidget(widgets_->Make("AdvGlowButton_IMP_C"));
  header->addWidget(widgets_->Make("AdvGlowButton3_EXP"));
  v->addLayout(header);

  customTabs_ = new QTabWidget(page);
  customTabs_->setObjectName(QStringLiteral("pcCustomConversion"));
  for (const GridTab& t : kGridTabs) {
    auto* tab = new QWidget;
    auto* tv = new QVBoxLayout(tab);
    QLabel* heading = StaticLabel(QString::fromUtf8(t.header), tab);
    Enlarge(heading, 1.1, true);
    tv->addWidget(heading);
    tv->addWidget(MakeGrid(t.table), 1);
    customTabs_->addTab(tab, QString::fromUtf8(t.tab));
  }
  customTabs_->addTab(BuildFromTable(std::string("Custom Conversion/") + kProjectOptionsTab),
                      QString::fromUtf8(kProjectOptionsTab));
  v->addWidget(customTabs_, 1);

  // The popup menu of the tab control and of the components and obsolete
  // unit grids.
  auto* clearAll = new QAction(this);
  clearAll->setObjectName(QStringLiteral("Azzeratutteletabelle1"));
  connect(clearAll, &QAction::triggered, widgets_.get(),
          [this] { widgets_->Act("Azzeratutteletabelle1", [this] { controls_.Click("Azzeratutteletabelle1"); }); });
  widgets_->Adopt("Azzeratutteletabelle1", nullptr, [clearAll](const ui::ControlState& s) {
    clearAll->setText(ToQt(s.caption));
    clearAll->setEnabled(s.enabled);
    clearAll->setVisible(s.visible);
  });
  customTabs_->addAction(clearAll);
  customTabs_->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (db::TableId id : {db::TableId::Components, db::TableId::OldUses}) Grid(id)->addAction(clearAll);
  return page;
}

QWidget* MainWindowView::BuildOptionsPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("AdvPolyPage3_OPTIONS"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(16, 12, 16, 12);
  optionTabs_ = new QTabWidget(page);
  for (const std::string& tab : vexa::app::OptionTabs())
    optionTabs_->addTab(BuildFromTable("Options/" + tab), ToQt(tab));
  v->addWidget(optionTabs_);

  QTabWidget* tabs = optionTabs_;
  widgets_->Adopt("pcOpzioni", optionTabs_, [tabs](const ui::ControlState& s) {
    const auto& names = vexa::app::OptionTabs();
    auto it = std::find(names.begin(), names.end(), s.text);
    if (it == names.end()) return;
    QSignalBlocker quiet(tabs);
    tabs->setCurrentIndex(static_cast<int>(it - names.begin()));
  });
  connect(optionTabs_, &QTabWidget::currentChanged, widgets_.get(), [this](int index) {
    const auto& names = vexa::app::OptionTabs();
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return;
    widgets_->Act("pcOpzioni", [&] { controls_.SetText("pcOpzioni", names[static_cast<std::size_t>(index)]); });
  });
  return page;
}

QWidget* MainWindowView::BuildLastLogPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("AdvPolyPage4_LastLog"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(16, 12, 16, 12);
  v->addWidget(widgets_->Make("MemoFinalLog"), 1);
  v->addWidget(widgets_->Make("lblIniFiles"));
  v->addWidget(widgets_->Make("lblDB_Files"));
  v->addWidget(widgets_->Make("AdvGlowButton2"), 0, Qt::AlignLeft);
  return page;
}

// A tab laid out from the control table: the controls placed directly on it
// in a column on the left, in table order (edits and memos under their
// captions), and its framed groups in a column on the right. A label whose
// caption names a group of the tab is that group's heading.
QWidget* MainWindowView::BuildFromTable(const std::string& where) {
  auto* tab = new QWidget;
  auto* columns = new QHBoxLayout(tab);
  columns->setContentsMargins(12, 12, 12, 12);
  columns->setSpacing(24);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  left->setSpacing(4);
  right->setSpacing(8);
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);

  const std::string prefix = where + "/";
  std::vector<std::string> groupNames;
  for (const ControlEntry& s : MainWindowControls())
    if (s.where.starts_with(prefix) &&
        std::find(groupNames.begin(), groupNames.end(), s.where.substr(prefix.size())) == groupNames.end())
      groupNames.push_back(s.where.substr(prefix.size()));

  std::map<std::string, QVBoxLayout*> groups;
  auto group = [&](const std::string& name, bool titled) {
    QVBoxLayout*& layout = groups[name];
    if (!layout) {
      auto* box = new QGroupBox(titled ? ToQt(name) : QString(), tab);
      layout = new QVBoxLayout(box);
      right->addWidget(box);
    }
    return layout;
  };

  bool stretchy = false;
  for (const ControlEntry& s : MainWindowControls()) {
    if (s.where == where) {
      if (s.kind == ui::ControlKind::Label &&
          std::find(groupNames.begin(), groupNames.end(), s.caption) != groupNames.end()) {
        group(s.caption, false)->addWidget(widgets_->Make(s.name));
        continue;
      }
      QWidget* w = widgets_->Make(s.name);
      if (QLabel* caption = widgets_->CaptionOf(s.name)) {
        if (left->count() > 0) left->addSpacing(8);
        left->addWidget(caption);
      }
      const bool memo = s.kind == ui::ControlKind::Memo;
      left->addWidget(w, memo ? 1 : 0);
      stretchy = stretchy || memo;
    } else if (s.where.starts_with(prefix)) {
      QWidget* w = widgets_->Make(s.name);
      QVBoxLayout* box = group(s.where.substr(prefix.size()), true);
      if (QLabel* caption = widgets_->CaptionOf(s.name)) box->addWidget(caption);
      box->addWidget(w);
      if (s.kind == ui::ControlKind::ComboBox) w->setMaximumWidth(240);
    }
  }
  if (!stretchy) left->addStretch(1);
  right->addStretch(1);
  if (groups.empty()) columns->setStretch(1, 0);
  return tab;
}

// ---------------------------------------------------------------- binding

QWidget* MainWindowView::ControlWidget(std::string_view name) const { return widgets_->Widget(name); }

bool MainWindowView::Shows(std::string_view name) const { return widgets_->Has(name); }

void MainWindowView::BindDatabase() {
  if (bound_) return;
  db::RuleDatabase* db = window_.Database();
  if (!db || !db->IsOpen()) return;
  for (db::TableId id : db::kCustomTables) Grid(id)->SetTable(&db->GetTable(id));
  bound_ = true;
}

void MainWindowView::UnbindDatabase() {
  for (db::TableId id : db::kCustomTables) Grid(id)->SetTable(nullptr);
  bound_ = false;
}

void MainWindowView::ModelClosed() {
  // The close steps ran: the tables are gone, and so goes the window.
  UnbindDatabase();
  if (closing_) return;
  closing_ = true;
  close();
}

void MainWindowView::showEvent(QShowEvent* event) {
  BindDatabase();
  QWidget::showEvent(event);
}

void MainWindowView::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  bool closed = false;
  Forward([&] { closed = window_.Close(); });
  if (closed)
    event->accept();
  else
    event->ignore();
}

bool MainWindowView::eventFilter(QObject* object, QEvent* event) {
  if (widgets_ && event->type() == QEvent::MouseButtonDblClick) {
    if (object == widgets_->Widget("ediDir_Partenza")) {
      Forward([this] { window_.ediDir_PartenzaDblClick(); });
      return true;
    }
    if (object == widgets_->Widget("ediDestDir")) {
      Forward([this] { window_.ediDestDirDblClick(); });
      return true;
    }
  }
  return QWidget::eventFilter(object, event);
}

}  // namespace vexa::app::gui
