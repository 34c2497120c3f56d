package ombrix.core;

import java.awt.Color;

public class OmbrixCurve extends OmbrixComponent
{
    public enum CurveType { Cubic, Quadratic }
    public enum ControlPt1EditType { BothXAndYEditable, XMirrorsY, YMirrorsX }
    public enum MouseState { Normal, Hover, Pushed, Disabled, ALL_Mouse_States }

    public OmbrixCurve() {}

    public OmbrixCurve(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixCurve(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateCurveGUIObject(moduleID);
    }

    /** What a Curve_Changed notification carries: the control points after the user's edit. */
    public static class CurveChangeNotification
    {
        public final float control1X, control1Y, control2X, control2Y;

        CurveChangeNotification(float control1X, float control1Y, float control2X, float control2Y)
        {
            this.control1X = control1X;
            this.control1Y = control1Y;
            this.control2X = control2X;
            this.control2Y = control2Y;
        }
    }

    /**
     * The user dragged a control point, or the host restored them (message thread): the module's Notify hears
     * Curve_Changed with a CurveChangeNotification.
     */
    public void OnValueEdited(float control1X, float control1Y, float control2X, float control2Y)
    {
        NotifyModule(OmbrixModule.ModuleNotifications.Curve_Changed, 0.0, 0, 0, 0,
                     new CurveChangeNotification(control1X, control1Y, control2X, control2Y));
    }

    public void SetBackgroundColor(Color c, MouseState state) { SetBackgroundColorNative(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha(), state.ordinal()); }
    public void SetBorderColor(Color c, MouseState state) { SetBorderColorNative(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha(), state.ordinal()); }
    public void SetCurveColor(Color c, MouseState state) { SetCurveColorNative(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha(), state.ordinal()); }
    public void SetDottedLineColor(Color c, MouseState state) { SetDottedLineColorNative(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha(), state.ordinal()); }
    public void SetBorderSize(float size) { SetBorderSizeNative(size); }
    public void SetCurveThickness(float thickness) { SetCurveThicknessNative(thickness); }
    public void SetStartValue(float value) { SetStartValueNative(value); }
    public void SetEndValue(float value) { SetEndValueNative(value); }
    public void SetRange(float a, float b) { SetRangeNative(a, b); }
    public void SetEditable(boolean editable) { SetEditableNative(editable); }
    public void SetHorizontal(boolean horizontal) { SetHorizontalNative(horizontal); }
    public void SetHasRoundedCorners(boolean rounded) { SetHasRoundedCornersNative(rounded); }
    public void SetCurveType(CurveType type) { SetCurveTypeNative(type == CurveType.Cubic ? 0 : 1); }
    public void SetControlPoint1EditType(ControlPt1EditType type) { SetControlPointEditTypeNative(type.ordinal()); }
    public void SetControlPoint1(float x, float y) { SetControlPoint1Native(x, y); }
    public void SetControlPoint2(float x, float y) { SetControlPoint2Native(x, y); }

    // @native-methods
}
