/*
 * Builds the web display window and keeps its controls in step with whether the server runs. The
 * form never starts anything itself: the button and Return in the address edit both go through
 * StartStopClicked, which emits StartRequested or StopRequested according to running_. The owner
 * answers with ShowRunning(url) or ShowStopped(problem), and only those two calls change running_
 * and the controls.
 */
#include "web_display_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qr_code_widget.h"

namespace velmora {

TWebDisplay_Form::TWebDisplay_Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Web_Display_Form"));
  setWindowTitle(tr("Velmora - Web display"));

  auto* addressLabel = new QLabel(tr("Address and port:"), this);
  Web_Display_Address_Edit = new QLineEdit(this);
  Web_Display_Address_Edit->setObjectName(QStringLiteral("Web_Display_Address_Edit"));
  // The default is a bare port, which the tooltip describes as serving every network of this
  // computer.
  Web_Display_Address_Edit->setText(QLatin1String(kDefaultAddress));
  Web_Display_Address_Edit->setMaxLength(64);
  Web_Display_Address_Edit->setToolTip(
      tr("A port such as 8080 serves every network of this computer; 127.0.0.1:8080 serves "
         "only this computer."));
  addressLabel->setBuddy(Web_Display_Address_Edit);

  Web_Display_StartStop_Button = new QPushButton(tr("Start"), this);
  Web_Display_StartStop_Button->setObjectName(QStringLiteral("Web_Display_StartStop_Button"));
  Web_Display_StartStop_Button->setDefault(true);

  Web_Display_Url_Label = new QLabel(this);
  Web_Display_Url_Label->setObjectName(QStringLiteral("Web_Display_Url_Label"));
  Web_Display_Url_Label->setTextFormat(Qt::PlainText);
  Web_Display_Url_Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont big = Web_Display_Url_Label->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  Web_Display_Url_Label->setFont(big);
  Web_Display_Url_Label->setAlignment(Qt::AlignCenter);

  Web_Display_Status_Label = new QLabel(this);
  Web_Display_Status_Label->setObjectName(QStringLiteral("Web_Display_Status_Label"));
  Web_Display_Status_Label->setTextFormat(Qt::PlainText);
  Web_Display_Status_Label->setWordWrap(true);

  Web_Display_QrCode = new QrCodeWidget(this);
  Web_Display_QrCode->setMinimumSize(220, 220);

  auto* row = new QGridLayout;
  row->addWidget(addressLabel, 0, 0);
  row->addWidget(Web_Display_Address_Edit, 0, 1);
  row->addWidget(Web_Display_StartStop_Button, 0, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(Web_Display_Url_Label);
  layout->addWidget(Web_Display_QrCode, 1);
  layout->addWidget(Web_Display_Status_Label);

  connect(Web_Display_StartStop_Button, &QPushButton::clicked, this,
          &TWebDisplay_Form::StartStopClicked);
  // Return only ever asks to start; without this check, a Return reaching the edit while serving
  // would emit StopRequested.
  connect(Web_Display_Address_Edit, &QLineEdit::returnPressed, this, [this] {
    if (!running_)
      StartStopClicked();
  });
  // The window opens in the stopped state with the idle message, so running_ and the controls
  // agree before any signal arrives.
  ShowStopped();
  resize(380, 460);
}

QString TWebDisplay_Form::AddressText() const {
  return Web_Display_Address_Edit->text().trimmed();
}

void TWebDisplay_Form::SetAddressText(const QString& text) {
  Web_Display_Address_Edit->setText(text);
}

void TWebDisplay_Form::StartStopClicked() {
  // running_ changes only when the owner calls back, so two clicks before an answer emit the same
  // request twice.
  if (running_)
    emit StopRequested();
  else
    emit StartRequested(AddressText());
}

void TWebDisplay_Form::ShowRunning(const QString& url) {
  running_ = true;
  Web_Display_StartStop_Button->setText(tr("Stop"));
  // The address is locked while serving, so the edit cannot drift from the url shown below it.
  Web_Display_Address_Edit->setEnabled(false);
  Web_Display_Url_Label->setText(url);
  Web_Display_QrCode->SetText(url);
  Web_Display_QrCode->setVisible(true);
  Web_Display_Status_Label->setText(
      tr("Phones and TVs on the same network open this address or scan the code. The pages "
         "only show the race; nobody can change it from there."));
}

void TWebDisplay_Form::ShowStopped(const QString& problem) {
  running_ = false;
  Web_Display_StartStop_Button->setText(tr("Start"));
  Web_Display_Address_Edit->setEnabled(true);
  Web_Display_Url_Label->setText(tr("Not serving"));
  // The code's text is cleared as well as hidden, so no address lingers in it while stopped.
  Web_Display_QrCode->SetText(QString());
  Web_Display_QrCode->setVisible(false);
  // An empty problem means a plain stop; otherwise the reason replaces the idle hint.
  Web_Display_Status_Label->setText(
      problem.isEmpty() ? tr("Nothing listens on the network until you press Start.") : problem);
}

}  // namespace velmora
