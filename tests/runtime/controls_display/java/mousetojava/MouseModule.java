// The controls that leave every mouse event to their Java peer, as a module
// makes them; each is a Java subclass that writes every mouse callback to
// the module's event line.
package mousetojava;
import ombrix.core.*;

public class MouseModule extends OmbrixModule
{
    private final StringBuilder events = new StringBuilder();
    public MouseModule(long id, OmbrixObjects objects) { super(id, objects); }
    synchronized void Note(String text) { events.append(text).append(';'); }
    public synchronized String TakeEvents() { String s = events.toString(); events.setLength(0); return s; }
    @Override public void Initialize()
    {
        { OmbrixComponent c = new OmbrixVUMeter("vu", "Meter", this) {
            @Override public void OnMouseMove(int x, int y, int f) { Note("vu move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("vu down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("vu up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("vu double"); }
            @Override public void OnMouseLeave(int f) { Note("vu leave"); }
          };
          c._SetPosition(10, 10); c._SetSize(20, 60);
          c._SetWantsMouseNotifications(true); }
        { OmbrixComponent c = new OmbrixAnalogVUMeter("needle", "Needle", this) {
            @Override public void OnMouseMove(int x, int y, int f) { Note("needle move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("needle down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("needle up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("needle double"); }
            @Override public void OnMouseLeave(int f) { Note("needle leave"); }
          };
          c._SetPosition(40, 10); c._SetSize(60, 40);
          c._SetWantsMouseNotifications(true); }
        { OmbrixComponent c = new OmbrixDigitalCounter("counter", "Count", this, 4) {
            @Override public void OnMouseMove(int x, int y, int f) { Note("counter move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("counter down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("counter up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("counter double"); }
            @Override public void OnMouseLeave(int f) { Note("counter leave"); }
          };
          c._SetPosition(110, 10); c._SetSize(60, 30);
          c._SetWantsMouseNotifications(true); }
        { OmbrixComponent c = new OmbrixLED("led", "Light", this) {
            @Override public void OnMouseMove(int x, int y, int f) { Note("led move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("led down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("led up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("led double"); }
            @Override public void OnMouseLeave(int f) { Note("led leave"); }
          };
          c._SetPosition(180, 10); c._SetSize(20, 20);
          c._SetWantsMouseNotifications(true); }
        { OmbrixComponent c = new OmbrixImage("image", "Picture", this, false) {
            @Override public void OnMouseMove(int x, int y, int f) { Note("image move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("image down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("image up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("image double"); }
            @Override public void OnMouseLeave(int f) { Note("image leave"); }
          };
          c._SetPosition(210, 10); c._SetSize(40, 40);
          c._SetWantsMouseNotifications(true); }
        { OmbrixComponent c = new OmbrixEllipse("ellipse", "Ellipse", this) {
            @Override public void OnMouseMove(int x, int y, int f) { Note("ellipse move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("ellipse down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("ellipse up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("ellipse double"); }
            @Override public void OnMouseLeave(int f) { Note("ellipse leave"); }
          };
          c._SetPosition(10, 90); c._SetSize(40, 30);
          c._SetWantsMouseNotifications(true); }
        { OmbrixComponent c = new OmbrixRectangle("rectangle", "Rectangle", this) {
            @Override public void OnMouseMove(int x, int y, int f) { Note("rectangle move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("rectangle down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("rectangle up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("rectangle double"); }
            @Override public void OnMouseLeave(int f) { Note("rectangle leave"); }
          };
          c._SetPosition(60, 90); c._SetSize(40, 30);
          c._SetWantsMouseNotifications(true); }
        { OmbrixComponent c = new OmbrixLine("line", "Line", this) {
            @Override public void OnMouseMove(int x, int y, int f) { Note("line move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("line down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("line up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("line double"); }
            @Override public void OnMouseLeave(int f) { Note("line leave"); }
          };
          c._SetPosition(110, 90); c._SetSize(60, 30);
          c._SetWantsMouseNotifications(true); }
        { OmbrixLabel c = new OmbrixLabel("label", "Title", this, "Not editable") {
            @Override public void OnMouseMove(int x, int y, int f) { Note("label move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("label down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("label up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("label double"); }
            @Override public void OnMouseLeave(int f) { Note("label leave"); }
          };
          c._SetPosition(180, 90); c._SetSize(80, 20);
          c._SetWantsMouseNotifications(true); }
        { OmbrixScrollbar c = new OmbrixScrollbar("bar", "Scroll", this, false, false) {
            @Override public void OnMouseMove(int x, int y, int f) { Note("bar move" + f); }
            @Override public void OnLeftButtonDown(int x, int y, int f) { Note("bar down"); }
            @Override public void OnLeftButtonUp(int x, int y, int f) { Note("bar up"); }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note("bar double"); }
            @Override public void OnMouseLeave(int f) { Note("bar leave"); }
          };
          c._SetPosition(10, 140); c._SetSize(160, 16);
          // The thumb lies under the middle, where the test presses.
          c._SetRange(0, 200); c._SetThumbSize(100); c._ScrollTo(50);
          c._SetWantsMouseNotifications(true); }
    }
}
