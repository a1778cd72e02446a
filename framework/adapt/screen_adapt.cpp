/*
 * Moves values between UI components and their stored portrait and landscape sets, with one pair
 * of methods per component kind. ApplyConfig writes a set into the live component and CopyProperty
 * reads the component back into a set; AdaptBase decides which set is passed and when. Both fetch
 * their target through mComponent() and do nothing if the object has no such component, so the set
 * then keeps its old values. Describe registers the fields of both sets by name. A value added to
 * a set has to be added to all three methods.
 */
#include "framework/adapt/screen_adapt.h"

namespace ScreenAdapt {

using engine::TypeBuilder;
using engine::Vector2;
using engine::Vector3;

// Writes the size delta alone and leaves the anchors as they are. With stretched anchors the value
// is therefore relative to the parent: y anchors of 0 and 1 with a delta of -100 in a parent 800
// high give a height of 700.
void SizeAdapt::ApplyConfig(SizeConfig& config) {
    if (engine::RectTransform* rect = mComponent()) {
        rect->SetSizeDelta(config.sizeDelta);
    }
}

void SizeAdapt::CopyProperty(SizeConfig& config) {
    if (engine::RectTransform* rect = mComponent()) {
        config.sizeDelta = rect->sizeDelta();
    }
}

// ConfigField takes the adapter class as its template argument because the member pointers are
// converted to that class. The one name "sizeDelta" yields two entries, "PortraitConfig.sizeDelta"
// and "LandscapeConfig.sizeDelta"; values stored under those names are no longer matched if it is
// renamed here.
void SizeAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<SizeAdapt>(type, "sizeDelta", &SizeConfig::sizeDelta);
}

// Each group of values is written only if its m_use flag is set. The flags belong to the adapter
// and not to a set, so one choice covers both orientations. A group that is switched off keeps
// whatever the component holds, including values written by other code.
void RectTransformAdapt::ApplyConfig(RectTransformAdaptConfig& config) {
    engine::RectTransform* rect = mComponent();
    if (rect == nullptr) {
        return;
    }
    // Opt-in per set, unlike TransformAdapt, which writes the active state on every apply. With
    // the flag off in one set, turning to that orientation leaves the object as the other set left
    // it.
    if (config.useIsActive) {
        gameObject()->SetActive(config.isActive);
    }
    // The anchors travel with the size because a size delta only has meaning relative to them: a
    // delta of 0 fills the parent's height when the y anchors are 0 and 1, but means no height at
    // all when they coincide.
    if (m_useSize) {
        rect->SetAnchorMin(config.anchorMin);
        rect->SetAnchorMax(config.anchorMax);
        rect->SetSizeDelta(config.sizeDelta);
    }
    if (m_usePosition) {
        // Only x and y are passed on. The z of the stored value has no effect, and CopyProperty
        // sets it to 0.
        rect->SetAnchoredPosition({config.anchoredPosition.x, config.anchoredPosition.y});
    }
    if (m_useRotation) {
        rect->SetLocalEulerAngles(config.localEulerAngles);
    }
    if (m_useScale) {
        rect->SetLocalScale(config.localScale);
    }
    if (m_usePivot) {
        rect->SetPivot(config.pivot);
    }
}

// Reads the values whatever the m_use flags say, so a flag turned on later finds its part already
// filled in. useIsActive is a choice about the set and not a property of the component, so it is
// left as it was.
void RectTransformAdapt::CopyProperty(RectTransformAdaptConfig& config) {
    engine::RectTransform* rect = mComponent();
    if (rect == nullptr) {
        return;
    }
    config.isActive = gameObject()->activeSelf();
    config.anchorMin = rect->anchorMin();
    config.anchorMax = rect->anchorMax();
    config.sizeDelta = rect->sizeDelta();
    config.localPosition = rect->localPosition();
    config.anchoredPosition = {rect->anchoredPosition().x, rect->anchoredPosition().y, 0};
    config.localEulerAngles = rect->localEulerAngles();
    config.localScale = rect->localScale();
    config.pivot = rect->pivot();
}

void RectTransformAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    using C = RectTransformAdaptConfig;
    ConfigField<RectTransformAdapt>(type, "useIsActive", &C::useIsActive);
    ConfigField<RectTransformAdapt>(type, "isActive", &C::isActive);
    ConfigField<RectTransformAdapt>(type, "anchorMin", &C::anchorMin);
    ConfigField<RectTransformAdapt>(type, "anchorMax", &C::anchorMax);
    ConfigField<RectTransformAdapt>(type, "sizeDelta", &C::sizeDelta);
    ConfigField<RectTransformAdapt>(type, "localPosition", &C::localPosition);
    ConfigField<RectTransformAdapt>(type, "anchoredPosition", &C::anchoredPosition);
    ConfigField<RectTransformAdapt>(type, "localEulerAngles", &C::localEulerAngles);
    ConfigField<RectTransformAdapt>(type, "localScale", &C::localScale);
    ConfigField<RectTransformAdapt>(type, "pivot", &C::pivot);
    // Registered once and without a set prefix, since both orientations share these flags.
    type.Field("m_useScale", &RectTransformAdapt::m_useScale)
        .Field("m_useSize", &RectTransformAdapt::m_useSize)
        .Field("m_usePosition", &RectTransformAdapt::m_usePosition)
        .Field("m_useRotation", &RectTransformAdapt::m_useRotation)
        .Field("m_usePivot", &RectTransformAdapt::m_usePivot);
}

// The flag is looked up in the set of the current orientation, so portrait can hold the transform
// on every frame while landscape leaves it free. While it is held, changes that animation or other
// code made earlier in the frame to the enabled parts are overwritten, and so is the active state.
void TransformAdapt::LateUpdate() {
    TransformAdaptConfig& config = CurrentConfig();
    if (config.updateApply) {
        ApplyConfig(config);
    }
}

void TransformAdapt::ApplyConfig(TransformAdaptConfig& config) {
    engine::Transform* target = mComponent();
    if (target == nullptr) {
        return;
    }
    // No flag guards this write. A set left at its default isActive of true switches the object on
    // each time it is applied, even if other code had hidden it.
    gameObject()->SetActive(config.isActive);
    if (m_usePosition) {
        target->SetLocalPosition(config.localPosition);
    }
    if (m_useRotation) {
        target->SetLocalEulerAngles(config.localEulerAngles);
    }
    if (m_useScale) {
        target->SetLocalScale(config.localScale);
    }
}

// updateApply is not touched, as it says how the set is used and has no counterpart in the
// transform.
void TransformAdapt::CopyProperty(TransformAdaptConfig& config) {
    engine::Transform* target = mComponent();
    if (target == nullptr) {
        return;
    }
    config.isActive = gameObject()->activeSelf();
    config.localPosition = target->localPosition();
    config.localEulerAngles = target->localEulerAngles();
    config.localScale = target->localScale();
}

void TransformAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    using C = TransformAdaptConfig;
    ConfigField<TransformAdapt>(type, "updateApply", &C::updateApply);
    ConfigField<TransformAdapt>(type, "isActive", &C::isActive);
    ConfigField<TransformAdapt>(type, "localPosition", &C::localPosition);
    ConfigField<TransformAdapt>(type, "localEulerAngles", &C::localEulerAngles);
    ConfigField<TransformAdapt>(type, "localScale", &C::localScale);
    type.Field("m_useScale", &TransformAdapt::m_useScale)
        .Field("m_usePosition", &TransformAdapt::m_usePosition)
        .Field("m_useRotation", &TransformAdapt::m_useRotation);
}

// There are no flags to leave a value out, so the whole set has to be filled in before its
// orientation is shown. Copying from a grid that already looks right fills it in one step.
void GridLayoutGroupAdapt::ApplyConfig(GridLayoutGroupAdaptConfig& config) {
    engine::GridLayoutGroup* grid = mComponent();
    if (grid == nullptr) {
        return;
    }
    // The four ints fill the offset by position: left, right, top, bottom. They share one type, so
    // swapping two of them would still compile and only show up as a wrong margin.
    grid->SetPadding(
        {config.paddingLeft, config.paddingRight, config.paddingTop, config.paddingBottom});
    grid->SetCellSize(config.cellSize);
    grid->SetSpacing(config.spacing);
    grid->SetStartCorner(config.startCorner);
    grid->SetStartAxis(config.startAxis);
    grid->SetChildAlignment(config.childAlignment);
    grid->SetConstraint(config.constraint);
    grid->SetConstraintCount(config.constraintCount);
}

void GridLayoutGroupAdapt::CopyProperty(GridLayoutGroupAdaptConfig& config) {
    engine::GridLayoutGroup* grid = mComponent();
    if (grid == nullptr) {
        return;
    }
    const engine::RectOffset padding = grid->padding();
    config.paddingLeft = padding.left;
    config.paddingRight = padding.right;
    config.paddingTop = padding.top;
    config.paddingBottom = padding.bottom;
    config.cellSize = grid->cellSize();
    config.spacing = grid->spacing();
    config.startCorner = grid->startCorner();
    config.startAxis = grid->startAxis();
    config.childAlignment = grid->childAlignment();
    config.constraint = grid->constraint();
    config.constraintCount = grid->constraintCount();
}

void GridLayoutGroupAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    using C = GridLayoutGroupAdaptConfig;
    // The dot is just part of the name: "padding.left" is backed by the plain member paddingLeft
    // and is registered as "PortraitConfig.padding.left" and "LandscapeConfig.padding.left".
    ConfigField<GridLayoutGroupAdapt>(type, "padding.left", &C::paddingLeft);
    ConfigField<GridLayoutGroupAdapt>(type, "padding.right", &C::paddingRight);
    ConfigField<GridLayoutGroupAdapt>(type, "padding.top", &C::paddingTop);
    ConfigField<GridLayoutGroupAdapt>(type, "padding.bottom", &C::paddingBottom);
    ConfigField<GridLayoutGroupAdapt>(type, "cellSize", &C::cellSize);
    ConfigField<GridLayoutGroupAdapt>(type, "spacing", &C::spacing);
    ConfigField<GridLayoutGroupAdapt>(type, "startCorner", &C::startCorner);
    ConfigField<GridLayoutGroupAdapt>(type, "startAxis", &C::startAxis);
    ConfigField<GridLayoutGroupAdapt>(type, "childAlignment", &C::childAlignment);
    ConfigField<GridLayoutGroupAdapt>(type, "constraint", &C::constraint);
    ConfigField<GridLayoutGroupAdapt>(type, "constraintCount", &C::constraintCount);
}

// Values are passed on as stored, without clamping, and that includes the default of -1 for the
// six sizes. Applying a set that was never filled in therefore replaces whatever the element held.
void LayoutElementAdapt::ApplyConfig(LayoutElementConfig& config) {
    engine::LayoutElement* element = mComponent();
    if (element == nullptr) {
        return;
    }
    element->SetMinWidth(config.minWidth);
    element->SetMinHeight(config.minHeight);
    element->SetFlexibleWidth(config.flexibleWidth);
    element->SetFlexibleHeight(config.flexibleHeight);
    element->SetPreferredWidth(config.preferredWidth);
    element->SetPreferredHeight(config.preferredHeight);
    element->SetLayoutPriority(config.layoutPriority);
}

void LayoutElementAdapt::CopyProperty(LayoutElementConfig& config) {
    engine::LayoutElement* element = mComponent();
    if (element == nullptr) {
        return;
    }
    config.minWidth = element->minWidth();
    config.minHeight = element->minHeight();
    config.flexibleWidth = element->flexibleWidth();
    config.flexibleHeight = element->flexibleHeight();
    config.preferredWidth = element->preferredWidth();
    config.preferredHeight = element->preferredHeight();
    config.layoutPriority = element->layoutPriority();
}

void LayoutElementAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    using C = LayoutElementConfig;
    ConfigField<LayoutElementAdapt>(type, "minWidth", &C::minWidth);
    ConfigField<LayoutElementAdapt>(type, "minHeight", &C::minHeight);
    ConfigField<LayoutElementAdapt>(type, "flexibleWidth", &C::flexibleWidth);
    ConfigField<LayoutElementAdapt>(type, "flexibleHeight", &C::flexibleHeight);
    ConfigField<LayoutElementAdapt>(type, "preferredWidth", &C::preferredWidth);
    ConfigField<LayoutElementAdapt>(type, "preferredHeight", &C::preferredHeight);
    ConfigField<LayoutElementAdapt>(type, "layoutPriority", &C::layoutPriority);
}

// Writes the fixed font size and both limits for automatic resizing. Whether resizing is used at
// all is not part of the set, so that stays as the component has it.
void TextAdapt::ApplyConfig(TextConfig& config) {
    engine::Text* text = mComponent();
    if (text == nullptr) {
        return;
    }
    text->SetFontSize(config.fontSize);
    text->SetResizeTextMaxSize(config.maxSize);
    text->SetResizeTextMinSize(config.minSize);
    text->SetAlignment(config.alignment);
    text->SetLineSpacing(config.lineSpacing);
}

void TextAdapt::CopyProperty(TextConfig& config) {
    engine::Text* text = mComponent();
    if (text == nullptr) {
        return;
    }
    config.fontSize = text->fontSize();
    config.maxSize = text->resizeTextMaxSize();
    config.minSize = text->resizeTextMinSize();
    config.lineSpacing = text->lineSpacing();
    config.alignment = text->alignment();
}

void TextAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<TextAdapt>(type, "fontSize", &TextConfig::fontSize);
    ConfigField<TextAdapt>(type, "maxSize", &TextConfig::maxSize);
    ConfigField<TextAdapt>(type, "minSize", &TextConfig::minSize);
    ConfigField<TextAdapt>(type, "lineSpacing", &TextConfig::lineSpacing);
    ConfigField<TextAdapt>(type, "alignment", &TextConfig::alignment);
}

// Switches the image component and not its game object, so the children and the other components,
// this adapter among them, are not deactivated with it.
void ImageEnableAdapt::ApplyConfig(ImgEnableAdaptConfig& config) {
    if (engine::Image* image = mComponent()) {
        image->SetEnabled(config.enable);
    }
}

void ImageEnableAdapt::CopyProperty(ImgEnableAdaptConfig& config) {
    if (engine::Image* image = mComponent()) {
        config.enable = image->enabled();
    }
}

void ImageEnableAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<ImageEnableAdapt>(type, "enable", &ImgEnableAdaptConfig::enable);
}

// The two axes are independent: vertical true with horizontal false gives a list that scrolls only
// up and down. The scroll position is not part of the set.
void ScrollRectAdapt::ApplyConfig(ScrollRectConfig& config) {
    if (engine::ScrollRect* scroll = mComponent()) {
        scroll->SetVertical(config.vertical);
        scroll->SetHorizontal(config.horizontal);
    }
}

void ScrollRectAdapt::CopyProperty(ScrollRectConfig& config) {
    if (engine::ScrollRect* scroll = mComponent()) {
        config.vertical = scroll->vertical();
        config.horizontal = scroll->horizontal();
    }
}

void ScrollRectAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<ScrollRectAdapt>(type, "vertical", &ScrollRectConfig::vertical);
    ConfigField<ScrollRectAdapt>(type, "horizontal", &ScrollRectConfig::horizontal);
}

// ScaleCanvas writes the same match value in its Awake. On an object that has both, this adapter
// writes later, from Start and on each orientation event, so the match stored here replaces the
// computed one.
void CanvasAdapt::ApplyConfig(CanvasAdaptConfig& config) {
    if (engine::CanvasScaler* scaler = mComponent()) {
        scaler->SetReferenceResolution(config.referenceResolution);
        scaler->SetMatchWidthOrHeight(config.matchWidthOrHeight);
    }
}

void CanvasAdapt::CopyProperty(CanvasAdaptConfig& config) {
    if (engine::CanvasScaler* scaler = mComponent()) {
        config.referenceResolution = scaler->referenceResolution();
        config.matchWidthOrHeight = scaler->matchWidthOrHeight();
    }
}

void CanvasAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<CanvasAdapt>(type, "referenceResolution", &CanvasAdaptConfig::referenceResolution);
    ConfigField<CanvasAdapt>(type, "matchWidthOrHeight", &CanvasAdaptConfig::matchWidthOrHeight);
}

}  // namespace ScreenAdapt
