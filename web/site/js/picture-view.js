// The picture on a canvas: zoom (fit, 1:1, wheel, keys), pan by dragging, crisp pixels at every
// zoom, and which picture pixel lies under a point.
const MinZoom = 1 / 16;
const MaxZoom = 64;
const ZoomStep = 1.25;

export class PictureView {
  constructor(canvas, { onInspect, onPick, onZoom }) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.onInspect = onInspect;
    this.onPick = onPick;
    this.onZoom = onZoom;
    this.picture = null;
    this.overlay = null;
    this.showOverlay = false;
    this.zoom = 1;
    this.fitted = true;
    this.originX = 0; // where the picture's corner lies, in CSS pixels of the canvas
    this.originY = 0;
    this.inspected = null;
    this.drag = null;

    new ResizeObserver(() => this.resize()).observe(canvas.parentElement);
    canvas.addEventListener('pointermove', (event) => this.pointerMoved(event));
    canvas.addEventListener('pointerdown', (event) => this.pointerPressed(event));
    canvas.addEventListener('pointerup', (event) => this.pointerReleased(event));
    canvas.addEventListener('pointerleave', () => { if (!this.drag) this.onInspect(null); });
    canvas.addEventListener('wheel', (event) => this.wheel(event), { passive: false });
    canvas.addEventListener('keydown', (event) => this.key(event));
  }

  setPicture(bitmap) {
    this.picture?.close();
    this.overlay?.close();
    this.picture = bitmap;
    this.overlay = null;
    this.inspected = null;
    this.fit();
  }

  setOverlay(bitmap, shown) {
    this.overlay?.close();
    this.overlay = bitmap;
    this.showOverlay = shown;
    this.draw();
  }

  setOverlayShown(shown) {
    this.showOverlay = shown;
    this.draw();
  }

  get width() { return this.picture ? this.picture.width : 0; }
  get height() { return this.picture ? this.picture.height : 0; }

  resize() {
    const ratio = window.devicePixelRatio || 1;
    const { clientWidth, clientHeight } = this.canvas.parentElement;
    this.canvas.style.width = `${clientWidth}px`;
    this.canvas.style.height = `${clientHeight}px`;
    this.canvas.width = Math.max(1, Math.round(clientWidth * ratio));
    this.canvas.height = Math.max(1, Math.round(clientHeight * ratio));
    if (this.fitted) this.fit(); else this.draw();
  }

  viewSize() {
    return { width: this.canvas.clientWidth, height: this.canvas.clientHeight };
  }

  fit() {
    this.fitted = true;
    if (!this.picture) {
      this.draw();
      return;
    }
    const { width, height } = this.viewSize();
    const zoom = Math.min(width / this.width, height / this.height);
    this.zoom = Math.min(MaxZoom, Math.max(MinZoom, zoom));
    this.originX = (width - this.width * this.zoom) / 2;
    this.originY = (height - this.height * this.zoom) / 2;
    this.changed();
  }

  // Sets the zoom, keeping the picture point under (atX, atY) of the canvas where it is.
  zoomTo(zoom, atX, atY) {
    if (!this.picture) return;
    const { width, height } = this.viewSize();
    const x = atX ?? width / 2;
    const y = atY ?? height / 2;
    const next = Math.min(MaxZoom, Math.max(MinZoom, zoom));
    this.originX = x - ((x - this.originX) * next) / this.zoom;
    this.originY = y - ((y - this.originY) * next) / this.zoom;
    this.zoom = next;
    this.fitted = false;
    this.changed();
  }

  actualSize() {
    if (!this.picture) return;
    const { width, height } = this.viewSize();
    this.fitted = false;
    this.zoom = 1;
    this.originX = Math.max(0, Math.round((width - this.width) / 2));
    this.originY = Math.max(0, Math.round((height - this.height) / 2));
    this.changed();
  }

  zoomIn() { this.zoomTo(this.zoom * ZoomStep); }
  zoomOut() { this.zoomTo(this.zoom / ZoomStep); }

  changed() {
    this.draw();
    this.onZoom(this.zoom);
  }

  draw() {
    const ratio = window.devicePixelRatio || 1;
    const context = this.context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, this.canvas.width, this.canvas.height);
    if (!this.picture) return;
    context.imageSmoothingEnabled = false;
    context.setTransform(ratio * this.zoom, 0, 0, ratio * this.zoom, ratio * this.originX, ratio * this.originY);
    context.drawImage(this.showOverlay && this.overlay ? this.overlay : this.picture, 0, 0);
    if (this.inspected && this.zoom >= 4) {
      context.lineWidth = 2 / (ratio * this.zoom);
      context.strokeStyle = '#ff00ff';
      context.strokeRect(this.inspected.x, this.inspected.y, 1, 1);
    }
  }

  // The picture pixel drawn at canvas point (x, y) in CSS pixels, or null outside the picture.
  // The point is taken at the centre of the device pixel that holds it, where the canvas samples
  // the picture, so the answer is the pixel the user sees under the pointer at every zoom.
  pixelAt(x, y) {
    if (!this.picture) return null;
    const ratio = window.devicePixelRatio || 1;
    const deviceX = (Math.floor(x * ratio) + 0.5) / ratio;
    const deviceY = (Math.floor(y * ratio) + 0.5) / ratio;
    const px = Math.floor((deviceX - this.originX) / this.zoom);
    const py = Math.floor((deviceY - this.originY) / this.zoom);
    if (px < 0 || py < 0 || px >= this.width || py >= this.height) return null;
    return { x: px, y: py };
  }

  eventPoint(event) {
    const box = this.canvas.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top };
  }

  inspect(pixel) {
    this.inspected = pixel;
    this.draw();
    this.onInspect(pixel);
  }

  pointerMoved(event) {
    const point = this.eventPoint(event);
    if (this.drag) {
      const dx = point.x - this.drag.x;
      const dy = point.y - this.drag.y;
      if (Math.abs(dx) + Math.abs(dy) > 3) this.drag.moved = true;
      if (this.drag.moved) {
        this.originX = this.drag.originX + dx;
        this.originY = this.drag.originY + dy;
        this.fitted = false;
        this.draw();
      }
      return;
    }
    this.inspect(this.pixelAt(point.x, point.y));
  }

  pointerPressed(event) {
    if (event.button !== 0) return;
    this.canvas.focus();
    const point = this.eventPoint(event);
    this.drag = { ...point, originX: this.originX, originY: this.originY, moved: false };
    this.canvas.setPointerCapture(event.pointerId);
  }

  pointerReleased(event) {
    const drag = this.drag;
    this.drag = null;
    if (!drag || drag.moved) return;
    const point = this.eventPoint(event);
    const pixel = this.pixelAt(point.x, point.y);
    this.inspect(pixel);
    if (pixel) this.onPick(pixel);
  }

  wheel(event) {
    if (!this.picture) return;
    event.preventDefault();
    const point = this.eventPoint(event);
    const factor = Math.pow(ZoomStep, -Math.sign(event.deltaY));
    this.zoomTo(this.zoom * factor, point.x, point.y);
  }

  key(event) {
    if (!this.picture) return;
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    if (moves[event.key]) {
      const [dx, dy] = moves[event.key];
      const step = event.shiftKey ? 10 : 1;
      const from = this.inspected || { x: 0, y: 0 };
      const next = {
        x: Math.min(this.width - 1, Math.max(0, from.x + dx * step)),
        y: Math.min(this.height - 1, Math.max(0, from.y + dy * step)),
      };
      this.bringIntoView(next);
      this.inspect(next);
    } else if (event.key === 'Enter' || event.key === ' ') {
      if (this.inspected) this.onPick(this.inspected);
    } else if (event.key === '+' || event.key === '=') {
      this.zoomIn();
    } else if (event.key === '-') {
      this.zoomOut();
    } else if (event.key === '0') {
      this.fit();
    } else if (event.key === '1') {
      this.actualSize();
    } else {
      return;
    }
    event.preventDefault();
  }

  bringIntoView(pixel) {
    const { width, height } = this.viewSize();
    const left = this.originX + pixel.x * this.zoom;
    const top = this.originY + pixel.y * this.zoom;
    if (left < 0) this.originX -= left;
    if (left + this.zoom > width) this.originX -= left + this.zoom - width;
    if (top < 0) this.originY -= top;
    if (top + this.zoom > height) this.originY -= top + this.zoom - height;
  }
}
