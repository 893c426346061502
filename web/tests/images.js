// Comparing screenshots: PNGs decoded by the browser itself, compared channel by channel.
'use strict';

// Compares two PNG files (as buffers) inside `page` over a region; returns the share of pixels
// whose every channel is within `tolerance`, and the largest difference seen.
async function comparePngs(page, first, second, region, tolerance) {
  return page.evaluate(
    async (a, b, area, limit) => {
      async function pixels(base64) {
        const image = new Image();
        image.src = `data:image/png;base64,${base64}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        return { width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
      }
      const [left, right] = [await pixels(a), await pixels(b)];
      if (left.width !== right.width || left.height !== right.height) {
        return { error: `sizes differ: ${left.width}x${left.height} against ${right.width}x${right.height}` };
      }
      let within = 0;
      let largest = 0;
      let count = 0;
      for (let y = area.y; y < area.y + area.height; ++y) {
        for (let x = area.x; x < area.x + area.width; ++x) {
          const index = 4 * (y * left.width + x);
          let worst = 0;
          for (let channel = 0; channel < 3; ++channel) {
            worst = Math.max(worst, Math.abs(left.data[index + channel] - right.data[index + channel]));
          }
          largest = Math.max(largest, worst);
          if (worst <= limit) within += 1;
          count += 1;
        }
      }
      return { share: within / count, largest };
    },
    first.toString('base64'),
    second.toString('base64'),
    region,
    tolerance,
  );
}

module.exports = { comparePngs };
