-- Moving 2x2 sprites drawn the way a LÖVE game draws them (love.graphics.draw per sprite, batched by LÖVE
-- itself), moved every frame like bench/peer_sprites.cpp moves ours. Prints the median frame time in ms of
-- FRAMES frames after a warm-up.  Usage: love bench/peer SPRITES FRAMES
local n, frames, times = 10000, 120, {}

function love.load(args)
  n = tonumber(args[1]) or n
  frames = tonumber(args[2]) or frames
  -- The same soft ball as ours, 4x4 texels drawn at 2x2 pixels.
  local data = love.image.newImageData(4, 4)
  for y = 0, 3 do
    for x = 0, 3 do
      local dx, dy = (x + 0.5) / 4 - 0.5, (y + 0.5) / 4 - 0.5
      local a = math.max(0, 1 - 4 * (dx * dx + dy * dy))
      data:setPixel(x, y, 200 / 255, (80 + x * 4) / 255, 40 / 255, a)
    end
  end
  img = love.graphics.newImage(data)
  img:setFilter("linear", "linear")
  love.math.setRandomSeed(3)
  xs, ys, vx, vy = {}, {}, {}, {}
  for i = 1, n do
    xs[i], ys[i] = love.math.random() * 960, love.math.random() * 640
    vx[i], vy[i] = (love.math.random() * 4 - 2) * 2, (love.math.random() * 4 - 2) * 2
  end
end

local function move()
  for i = 1, n do
    local x, y = xs[i] + vx[i], ys[i] + vy[i]
    if x < 0 or x > 960 then vx[i] = -vx[i] end
    if y < 0 or y > 640 then vy[i] = -vy[i] end
    xs[i], ys[i] = x, y
  end
end

function love.run()
  love.load(love.arg.parseGameArguments(arg))
  local g = love.graphics
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    local t0 = love.timer.getTime()
    move()
    g.origin()
    g.clear(0.96, 1, 1, 1)
    for i = 1, n do g.draw(img, xs[i], ys[i], 0, 0.5, 0.5, 2, 2) end
    g.present()
    times[#times + 1] = (love.timer.getTime() - t0) * 1000
    if #times >= frames + 20 then
      local s = {}
      for i = 21, #times do s[#s + 1] = times[i] end
      table.sort(s)
      print(string.format("love %d sprites: %.3f ms", n, s[math.floor(#s / 2) + 1]))
      return 0
    end
  end
end
