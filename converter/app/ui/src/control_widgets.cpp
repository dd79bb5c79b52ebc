// One Qt widget per control of the model, made from the control's kind, refreshed from it and forwarding clicks.
#include "control_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

#include "vexa/app/ui/qt_services.h"
#include "vexa/app/window_controls.h"

namespace vexa::app::gui {

namespace {

using ui::ControlKind;
using ui::ControlState;

// Read-only texts: the last pass's log and the History tab.
bool ReadOnlyMemo(std::string_view name) { return name == "MemoFinalLog" || name == "mmHistory"; }

// Labels that open a web page when clicked.
bool LinkLabel(std::string_view name) { return name == "Label15" || name == "Label26"; }

// A memo's text keeps its lines joined by CR LF; the editor uses LF.
QString MemoToQt(const std::string& text) {
  QString s = ToQt(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return s;
}

std::string MemoFromQt(QString text) {
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return FromQt(text);
}

// A label that reports clicks; the model decides whether a click does
// anything.
class ClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
  }
};

void SetStrikeOut(QWidget* w, bool on) {
  QFont f = w->font();
  if (f.strikeOut() == on) return;
  f.setStrikeOut(on);
  w->setFont(f);
}

}  // namespace

bool StruckOut(const ControlState& state) { return state.text == kStrikeOutFont; }

ControlWidgets::ControlWidgets(ui::OptionControls& controls, QWidget* holder, Forwarder forward)
    : controls_(controls), holder_(holder), forward_(std::move(forward)) {}

void ControlWidgets::Act(const std::string& name, const std::function<void()>& action) {
  forward_(action);
  Refresh(name);
}

QWidget* ControlWidgets::Make(const std::string& name) {
  if (auto it = entries_.find(name); it != entries_.end()) return it->second.widget;
  const ControlState& start = controls_.State(name);
  Entry e;
  const QString hint = ToQt(Hint(name));

  switch (start.kind) {
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(holder_);
      connect(box, &QCheckBox::clicked, this,
              [this, name](bool checked) { Act(name, [&] { controls_.SetChecked(name, checked); }); });
      e.widget = box;
      e.refresh = [box](const ControlState& s) {
        box->setText(ToQt(s.caption));
        QSignalBlocker quiet(box);
        box->setChecked(s.checked);
        SetStrikeOut(box, StruckOut(s));
      };
      break;
    }
    case ControlKind::RadioButton: {
      // The model keeps one radio of a group checked; Qt's own exclusivity
      // would fight it over the hidden radios.
      auto* radio = new QRadioButton(holder_);
      radio->setAutoExclusive(false);
      connect(radio, &QRadioButton::clicked, this, [this, name] { Act(name, [&] { controls_.Click(name); }); });
      e.widget = radio;
      e.refresh = [radio](const ControlState& s) {
        radio->setText(ToQt(s.caption));
        QSignalBlocker quiet(radio);
        radio->setChecked(s.checked);
        SetStrikeOut(radio, StruckOut(s));
      };
      break;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(holder_);
      connect(edit, &QLineEdit::textEdited, this,
              [this, name](const QString& text) { Act(name, [&] { controls_.SetText(name, FromQt(text)); }); });
      e.widget = edit;
      e.refresh = [edit](const ControlState& s) {
        const QString text = ToQt(s.text);
        if (edit->text() == text) return;  // keeps the user's cursor
        QSignalBlocker quiet(edit);
        edit->setText(text);
      };
      break;
    }
    case ControlKind::Memo: {
      auto* memo = new QPlainTextEdit(holder_);
      memo->setReadOnly(ReadOnlyMemo(name));
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      connect(memo, &QPlainTextEdit::textChanged, this,
              [this, name, memo] { Act(name, [&] { controls_.SetText(name, MemoFromQt(memo->toPlainText())); }); });
      e.widget = memo;
      e.refresh = [memo](const ControlState& s) {
        const QString text = MemoToQt(s.text);
        if (memo->toPlainText() == text) return;
        QSignalBlocker quiet(memo);
        memo->setPlainText(text);
      };
      break;
    }
    case ControlKind::Label: {
      auto* label = new ClickLabel(holder_);
      label->setTextFormat(Qt::PlainText);  // news texts come from the service
      label->onClick = [this, name] { Act(name, [&] { controls_.Click(name); }); };
      if (LinkLabel(name)) {
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
      }
      e.widget = label;
      e.refresh = [label](const ControlState& s) { label->setText(ToQt(s.caption)); };
      break;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(holder_);
      connect(button, &QPushButton::clicked, this, [this, name] { Act(name, [&] { controls_.Click(name); }); });
      e.widget = button;
      e.refresh = [button](const ControlState& s) { button->setText(ToQt(s.caption)); };
      break;
    }
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(holder_);
      connect(combo, &QComboBox::activated, this, [this, name](int index) {
        Act(name, [&] {
          const auto& items = controls_.State(name).items;
          if (index >= 0 && static_cast<std::size_t>(index) < items.size())
            controls_.SetText(name, items[static_cast<std::size_t>(index)]);
        });
      });
      e.widget = combo;
      e.refresh = [combo](const ControlState& s) {
        QSignalBlocker quiet(combo);
        QStringList items;
        for (const auto& item : s.items) items << ToQt(item);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        if (shown != items) {
          combo->clear();
          combo->addItems(items);
        }
        auto it = std::find(s.items.begin(), s.items.end(), s.text);
        combo->setCurrentIndex(it == s.items.end() ? -1 : static_cast<int>(it - s.items.begin()));
      };
      break;
    }
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(holder_);
      e.widget = bar;
      e.refresh = [bar](const ControlState& s) {
        bar->setRange(0, std::max(s.maximum, 0));
        bar->setValue(std::clamp(s.position, 0, std::max(s.maximum, 0)));
      };
      break;
    }
  }

  e.widget->setObjectName(ToQt(name));
  if (!hint.isEmpty()) e.widget->setToolTip(hint);
  if ((start.kind == ControlKind::Edit || start.kind == ControlKind::Memo) && !start.caption.empty()) {
    e.caption = new QLabel(holder_);
    e.caption->setTextFormat(Qt::PlainText);
    e.caption->setObjectName(ToQt(name + "_caption"));
    e.caption->setBuddy(e.widget);
  }
  QWidget* widget = e.widget;
  entries_.emplace(name, std::move(e));
  return widget;
}

void ControlWidgets::Adopt(const std::string& name, QWidget* widget, Refresher refresh) {
  if (widget) widget->setObjectName(ToQt(name));
  entries_[name] = Entry{widget, nullptr, std::move(refresh)};
}

QWidget* ControlWidgets::Widget(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.widget;
}

QLabel* ControlWidgets::CaptionOf(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.caption;
}

void ControlWidgets::Refresh(std::string_view name) {
  auto it = entries_.find(name);
  if (it == entries_.end() || !controls_.Has(name)) return;
  const ControlState& s = controls_.State(name);
  Entry& e = it->second;
  if (e.refresh) e.refresh(s);
  for (QWidget* w : {e.widget, static_cast<QWidget*>(e.caption)}) {
    if (!w) continue;
    w->setEnabled(s.enabled);
    // Never show a widget that has no place yet: it would become a window.
    if (w->parentWidget()) w->setVisible(s.visible);
  }
  if (e.caption) e.caption->setText(ToQt(s.caption));
}

void ControlWidgets::RefreshAll() {
  for (const auto& [name, e] : entries_) Refresh(name);
}

}  // namespace vexa::app::gui
