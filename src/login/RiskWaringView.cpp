/*
 * Builds the risk statement once, sized to the main screen. It measures the heading, terms and
 * declaration with SpacedTextLabel's height calculation at the screen width less 16, then stacks
 * the labels at those heights. It overlays the agree box on the declaration's indented first line
 * and places a hairline and the two buttons below. The agree box toggles its selected state and
 * enables "同意" to match, while the two buttons only forward to the weakly held delegate, found by
 * a dynamic cast each time.
 */
#include "RiskWaringView.h"

#include "ImageButton.h"
#include "LoginStyle.h"
#include "LoginWidgets.h"
#include "PillButton.h"
#include "SpacedTextLabel.h"

#include "platform/Images.h"
#include "platform/NavigationBar.h"
#include "platform/Screen.h"

#include <cmath>

namespace {

constexpr double kLineSpacing = 3;
const QColor kTermsColor(72, 72, 72);
const QColor kDeclarationColor(59, 173, 252);
constexpr int kButtonWidth = 140;
// The check box lies over the start of the declaration, which leaves it that much room.
constexpr int kAgreeBoxSize = 28;

// Seven spaces placed before each terms paragraph as a first-line indent.
const QString kIndent = QStringLiteral("       ");

QString headingText()
{
    return QStringLiteral("尊敬的会员：\n本系统是根据市场需求建立的互联金融共享服务平台，仅对符合平台条件并同意此协议的会员提供相关服务，"
                          "在您选择平台服务前，请阅读以下内容：");
}

QString termsText()
{
    const QStringList paragraphs{
        QStringLiteral("依据市场流动性、金融理财投资的不稳定性等特点，本服务平台郑重提示：在选择本平台服务前，参与投资者应确保自己完全明白该项投资的性质、"
                       "预期收益及可能产生的风险，本着“自主自愿参与”的原则，提醒投资者参与本平台理财后，本服务平台不承担下述风险："),
        QStringLiteral("1.政策风险：本平台是依照当前市场环境、价值投资趋势和政策设计的，如国家宏观政策、相关监管发生变化，可能影响产品的受理、投资运作、"
                       "清算和匹配等业务的正常进行，导致收益降低甚至本金损失的风险。"),
        QStringLiteral("2.信用风险：本系统属于独立金融服务平台，不接收任何投资人的运作循环资金，因平台投资者诚信状况下降或诚信缺失等未能及时足额匹配本息，"
                       "而导致收益损失、本金部分损失、甚至本金全部损失的风险。"),
        QStringLiteral("3.信息风险：A:本服务平台会依据市场变化、平台发展状况进行相关信息披露，会员应及时进行了解最新系统信息，因会员自身通讯故障以及其他不可抗力"
                       "等因素没有及时了解系统信息，而影响本人的投资决策，所产生的风险B:会员自身没有保护好个人账户信息，没有及时进行变更，由此而产生的资金风险。"),
        QStringLiteral("4.意外风险：A:因自然灾害、金融危机、战争、银行系统故障等不可抗力因素导致投资收益降低甚至本金损失的风险B:因投资者本人意外事故（如：车祸、"
                       "病亡等）导致未能履行个人投资义务所导致的本金损失风险。"),
    };
    QStringList indented;
    for (const QString &paragraph : paragraphs)
        indented << kIndent + paragraph;
    // Joined with newlines into one string, so one label shows and measures all paragraphs.
    return indented.join(QLatin1Char('\n'));
}

QString declarationText()
{
    return QStringLiteral("本人已阅读以上全部内容并通过引荐人了解系统其它相关服务信息，该投资在自身资金风险承受能力范围内，出现以上风险将独立承担！");
}

} // namespace

RiskWaringView::RiskWaringView(QWidget *parent)
    : FormScrollView(parent)
{
    setObjectName(QStringLiteral("riskWaringView"));
    initialViews();
}

RiskWaringViewDelegate *RiskWaringView::mdelegate() const
{
    // The delegate is stored as a QObject; a deleted one reads as null, and one that does not
    // implement the interface casts to null, so callers just skip.
    return m_mdelegate ? dynamic_cast<RiskWaringViewDelegate *>(m_mdelegate.data()) : nullptr;
}

double RiskWaringView::getHeightWithAttributes(const QFont &font, double limitWidth, const QString &title)
{
    return SpacedTextLabel::heightForText(title, font, kLineSpacing, limitWidth);
}

void RiskWaringView::initialViews()
{
    const QSize screen = Screen::mainScreen()->size();
    const double w = screen.width();
    const double h = screen.height();
    const QFont headingFont = LoginWidgets::systemFont(14, true);
    const QFont textFont = LoginWidgets::systemFont(13);
    const double h1 = getHeightWithAttributes(headingFont, w - 16, headingText());
    const double h2 = getHeightWithAttributes(textFont, w - 16, termsText());
    // Unlike the other two texts, the declaration is measured with kAgreeBoxSize as well, the same
    // value given as its first-line indent below.
    const double h3 = SpacedTextLabel::heightForText(declarationText(), textFont, kLineSpacing, w - 16, kAgreeBoxSize);

    QWidget *content = contentView();
    auto place = [](QWidget *view, double x, double y, double width, double height) {
        // Positions round to whole pixels, but heights round up, so a measured text height of 57.2
        // gets 58 and the last line is never cut short.
        view->setGeometry(qRound(x), qRound(y), qRound(width), int(std::ceil(height)));
    };

    QWidget *headingBox = LoginWidgets::plainView(content);
    headingBox->setObjectName(QStringLiteral("headingBox"));
    place(headingBox, 0, 0, w, 4 + h1 + 4);
    auto *heading = new SpacedTextLabel(headingText(), headingFont, Qt::black, kLineSpacing, headingBox);
    heading->setObjectName(QStringLiteral("headingLabel"));
    place(heading, 8, 4, w - 16, h1);

    // Terms start 10 below the heading box, whose height is the heading plus 4 above and below.
    const double termsTop = 4 + h1 + 4 + 10;
    auto *terms = new SpacedTextLabel(termsText(), textFont, kTermsColor, kLineSpacing, content);
    terms->setObjectName(QStringLiteral("termsLabel"));
    place(terms, 8, termsTop, w - 16, h2);

    const double declarationTop = termsTop + h2 + 19;
    _declarationLabel = new SpacedTextLabel(declarationText(), textFont, kDeclarationColor, kLineSpacing, content);
    _declarationLabel->setObjectName(QStringLiteral("declarationLabel"));
    _declarationLabel->setFirstLineIndent(kAgreeBoxSize);
    place(_declarationLabel, 8, declarationTop, w - 16, h3);

    _agreeIconButton = new ImageButton(content);
    _agreeIconButton->setObjectName(QStringLiteral("agreeIconButton"));
    _agreeIconButton->setImage(Images::named(QStringLiteral("ico_risk_agree.png")));
    _agreeIconButton->setSelectedImage(Images::named(QStringLiteral("ico_risk_agree_selected.png")));
    // The box starts 5 above the declaration's top, over the 28-point indent of its first line.
    place(_agreeIconButton, 8, declarationTop - 5, kAgreeBoxSize, kAgreeBoxSize);
    // The lambda passes the box itself, because agreeRemakClick takes the sender.
    connect(_agreeIconButton, &QAbstractButton::clicked, this, [this] { agreeRemakClick(_agreeIconButton); });

    // The buttons sit near the bottom of the visible area when the text leaves room,
    // else 11 below the declaration and the content scrolls.
    const double declarationBottom = declarationTop + h3;
    const double e = h1 + h2 + h3 + 32;
    const double visible = h - NavigationBar::kHeight;
    // e is the declaration's bottom less 5. In the roomy case hairlineTop works out to visible −
    // 67 whatever the text heights (for example 533 for a visible height of 600), so the hairline
    // and buttons keep a fixed distance from the bottom.
    const double hairlineTop = e + 11 + 67 >= visible ? declarationBottom + 11 : declarationBottom + visible - e - 67 - 5;
    _hairline = LoginWidgets::plainView(content, LoginStyle::kHairline);
    _hairline->setObjectName(QStringLiteral("riskHairline"));
    _hairline->setGeometry(0, qRound(hairlineTop), int(w), LoginWidgets::kHairline);

    const double buttonTop = hairlineTop + 0.5 + 11;
    _disagreeButton = new PillButton(QStringLiteral("放弃"), content);
    _disagreeButton->setObjectName(QStringLiteral("disagreeButton"));
    _disagreeButton->setFillColor(Qt::white);
    _disagreeButton->setBorderColor(LoginStyle::kAccent);
    _disagreeButton->setTitleColor(LoginStyle::kAccent);
    place(_disagreeButton, 10, buttonTop, kButtonWidth, LoginStyle::kMainButtonHeight);
    connect(_disagreeButton, &QPushButton::clicked, this, &RiskWaringView::disagreeClick);

    _agreeButton = LoginWidgets::mainButton(content, QStringLiteral("同意"));
    _agreeButton->setObjectName(QStringLiteral("agreeButton"));
    place(_agreeButton, w - 10 - kButtonWidth, buttonTop, kButtonWidth, LoginStyle::kMainButtonHeight);
    connect(_agreeButton, &QPushButton::clicked, this, &RiskWaringView::agreeClick);

    // Content ends 20 below the buttons, which lets the scroll view scroll when they were pushed
    // below the visible area.
    setContentHeight(int(std::ceil(buttonTop + LoginStyle::kMainButtonHeight + 20)));
}

void RiskWaringView::agreeRemakClick(ImageButton *sender)
{
    // The box toggles on each tap and "同意" follows its new state; "放弃" is never disabled here.
    sender->setSelected(!sender->isSelected());
    LoginWidgets::setMainButtonEnabled(_agreeButton, sender->isSelected());
}

void RiskWaringView::disagreeClick()
{
    if (RiskWaringViewDelegate *delegate = mdelegate())
        delegate->disagreeClause();
}

void RiskWaringView::agreeClick()
{
    if (RiskWaringViewDelegate *delegate = mdelegate())
        delegate->agressClause();
}
