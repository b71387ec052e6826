-- The peer's window: the same size as ours, no vsync, so frames are timed and not paced.
function love.conf(t)
  t.window.width = 960
  t.window.height = 640
  t.window.vsync = 0
  t.window.title = "sprites"
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
