# Writes cairo.eps: a black 100 x 100 point square through cairo's EPS surface.
import cairo

surface = cairo.PSSurface("cairo.eps", 200, 200)
surface.set_eps(True)
context = cairo.Context(surface)
context.set_source_rgb(0, 0, 0)
context.rectangle(20, 20, 100, 100)
context.fill()
surface.finish()
