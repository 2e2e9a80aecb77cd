/*
 * Fills a registry with the engine's component types, one chained call per type. Each chain names
 * a type, pairs text keys with member pointers, adds callable operations where the type has them,
 * and ends with the shared kEngineOrder. The keys are plain strings: renaming a C++ member breaks
 * the build here until its pointer is updated, but the key stays as it was unless changed by hand.
 */
#include "platform/engine_types.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/physics2d.h"
#include "platform/ui.h"

namespace lk {

namespace {
// Engine components set themselves up before the game's behaviours on the same object.
constexpr int kEngineOrder = -1000;
}  // namespace

void register_engine_types(Registry& r) {
  // The "order" field is the renderer's own member; the order() call that ends the chain belongs
  // to the type's registration.
  r.add<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("order", &SpriteRenderer::order)
      .field("flipX", &SpriteRenderer::flipX)
      .field("visible", &SpriteRenderer::visible)
      .order(kEngineOrder);
  // choices() names no field of its own: it goes with the field() just before it, here bodyType,
  // so keep the two together.
  r.add<Rigidbody2D>("Rigidbody2D")
      .field("bodyType", &Rigidbody2D::bodyType)
      .choices({"Static", "Kinematic", "Dynamic"})
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .order(kEngineOrder);
  r.add<CircleCollider2D>("CircleCollider2D")
      .field("radius", &CircleCollider2D::radius)
      .field("offset", &CircleCollider2D::offset)
      .field("isTrigger", &CircleCollider2D::isTrigger)
      .order(kEngineOrder);
  // Shares the keys "offset" and "isTrigger" with CircleCollider2D, but through separate member
  // pointers, so a change to one chain leaves the other as it was.
  r.add<BoxCollider2D>("BoxCollider2D")
      .field("size", &BoxCollider2D::size)
      .field("offset", &BoxCollider2D::offset)
      .field("isTrigger", &BoxCollider2D::isTrigger)
      .order(kEngineOrder);
  r.add<Animator>("Animator").field("controller", &Animator::controller).order(kEngineOrder);
  r.add<Camera>("Camera")
      .field("orthographicSize", &Camera::orthographicSize)
      .field("background", &Camera::background)
      .field("designAnchor", &Camera::designAnchor)
      .order(kEngineOrder);
  // Two of these fields carry choices, renderMode and screenMatch, each list directly after its
  // field.
  r.add<Canvas>("Canvas")
      .field("renderMode", &Canvas::renderMode)
      .choices({"Overlay", "World"})
      .field("referenceSize", &Canvas::referenceSize)
      .field("order", &Canvas::order)
      .field("screenMatch", &Canvas::screenMatch)
      .choices({"Letterbox", "Expand"})
      .order(kEngineOrder);
  r.add<RectTransform>("RectTransform")
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("size", &RectTransform::size)
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .order(kEngineOrder);
  r.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget)
      .field("fillAmount", &Image::fillAmount)
      .order(kEngineOrder);
  r.add<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .choices({"Left", "Center", "Right"})
      .field("font", &Text::font)
      .order(kEngineOrder);
  // op() is given a member function where field() is given a data member: click is something to
  // call, while onClick is data.
  r.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("disabledColor", &Button::disabledColor)
      .field("disabledSprite", &Button::disabledSprite)
      .op("click", &Button::click)
      .order(kEngineOrder);
  // The slider's value is registered twice over, as the bare member and through the set_value
  // method.
  r.add<Slider>("Slider")
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value)
      .field("onValueChanged", &Slider::onValueChanged)
      .field("fill", &Slider::fill)
      .op("set_value", &Slider::set_value)
      .order(kEngineOrder);
  r.add<AudioSource>("AudioSource")
      .field("name", &AudioSource::name)
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
      .op("play", &AudioSource::play)
      .order(kEngineOrder);
}

}  // namespace lk
